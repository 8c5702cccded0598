#include "office/office_setting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_bytes.h"

namespace pko {
namespace {

TEST(OfficeSetting, TheEnvironmentComesFirstThenTheFilesFirstLineOfText) {
    test::WriteFileBytes("office.conf", "# the office\n\n   host=kassa dbname=pko  \nhost=other\n");
    struct Case {
        const char* environment;
        std::string connection;
        std::string origin;
    };
    const Case cases[] = {
        {"host=env dbname=pko", "host=env dbname=pko", "PKO_DATABASE"},
        {"  ", "host=kassa dbname=pko", "office.conf"},
        {nullptr, "host=kassa dbname=pko", "office.conf"},
    };
    for (const Case& c : cases) {
        std::optional<OfficeSetting> setting;
        ASSERT_TRUE(FindOfficeSetting(c.environment, "office.conf", setting).Ok());
        ASSERT_TRUE(setting.has_value());
        EXPECT_EQ(setting->connection, c.connection);
        EXPECT_EQ(setting->origin, c.origin);
    }
}

TEST(OfficeSetting, NoneWithoutAFileOrWithOnlyCommentsInIt) {
    test::WriteFileBytes("comments.conf", "# host=kassa\n\n");
    for (const char* file : {"missing.conf", "comments.conf", ""}) {
        std::optional<OfficeSetting> setting = OfficeSetting{"stale", "stale"};
        EXPECT_TRUE(FindOfficeSetting(nullptr, file, setting).Ok()) << file;
        EXPECT_FALSE(setting.has_value()) << file;
    }
}

TEST(OfficeSetting, AFileThatCannotBeReadOrHoldsAPasswordIsRefusedByName) {
    std::filesystem::create_directory("folder.conf");
    test::WriteFileBytes("password.conf", "host=kassa password=Sekret-42 dbname=pko\n");
    test::WriteFileBytes("uri.conf", "postgresql://kassa:Sekret-42@server/pko\n");
    for (const char* file : {"folder.conf", "password.conf", "uri.conf"}) {
        std::optional<OfficeSetting> setting;
        const OfficeResult result = FindOfficeSetting(nullptr, file, setting);
        EXPECT_EQ(FaultOf(result), OfficeFault::kSetting) << file;
        EXPECT_NE(OfficeMessage(result).find(file), std::string::npos) << OfficeMessage(result);
        EXPECT_EQ(OfficeMessage(result).find("Sekret"), std::string::npos) << OfficeMessage(result);
        EXPECT_FALSE(setting.has_value());
    }
}

TEST(OfficeSetting, TheFileLiesBesideTheAppearanceFile) {
    struct Case {
        const char* config;
        const char* home;
        std::filesystem::path file;
    };
    const Case cases[] = {
        {"/cfg", "/home/k", "/cfg/pko/office.conf"},
        {"relative", "/home/k", "/home/k/.config/pko/office.conf"},
        {nullptr, "/home/k", "/home/k/.config/pko/office.conf"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        static const Case* current = nullptr;
        current = &c;
        const auto environment = [](const char* name) -> const char* {
            return std::string_view(name) == "XDG_CONFIG_HOME" ? current->config : current->home;
        };
        EXPECT_EQ(OfficeSettingFile(environment), c.file);
    }
}

TEST(ShownConnection, PasswordsAreNeverShown) {
    struct Case {
        const char* connection;
        const char* shown;
    };
    const Case cases[] = {
        {"host=kassa dbname=pko", "host=kassa dbname=pko"},
        {"host=kassa password=Sekret dbname=pko", "host=kassa password=*** dbname=pko"},
        {"password = 'Sek ret\\' x' user=k", "password = *** user=k"},
        {"host=a password=Sek\\ ret", "host=a password=***"},
        {"postgresql://kassa:Sekret@server:5433/pko?sslmode=require",
         "postgresql://kassa:***@server:5433/pko?sslmode=require"},
        {"postgres://kassa@server/pko?password=Sekret&sslmode=verify-full",
         "postgres://kassa@server/pko?password=***&sslmode=verify-full"},
        {"postgresql://server/pko", "postgresql://server/pko"},
        // The passphrase of the TLS key is a secret too.
        {"host=a sslkey=k.key sslpassword=Sekret", "host=a sslkey=k.key sslpassword=***"},
        {"postgresql://server/pko?sslpassword=Sekret", "postgresql://server/pko?sslpassword=***"},
        // Text libpq would refuse: nothing from the first "password" on is shown.
        {"host=a password='Sekret", "host=a password=***"},
        {"host=a broken password=Sekret", "host=a broken password=***"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownConnection(c.connection), c.shown) << c.connection;
}

}  // namespace
}  // namespace pko
