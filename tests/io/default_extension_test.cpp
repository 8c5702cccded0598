#include "io/default_extension.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

TEST(WithDefaultExtension, AddsTheExtensionOnlyToABareFileName) {
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"order", ".zet", "order.zet"},
        {"po/order", ".zet", "po/order.zet"},
        {"/home/user/po/Иванов", ".zet", "/home/user/po/Иванов.zet"},
        {"po.old/order", ".zet", "po.old/order.zet"},  // a dot in a folder is no extension
        {"order.zet", ".zet", "order.zet"},
        {"order.txt", ".zet", "order.txt"},  // the user's own extension is kept
        {"report", ".pdf", "report.pdf"},
        {"report.PDF", ".pdf", "report.PDF"},
        {".hidden", ".zet", ".hidden.zet"},  // a leading dot hides a file, it is no extension
        {"po/", ".zet", "po/"},              // folders name no file
        {"..", ".zet", ".."},
        {"", ".zet", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.name, c.extension), std::filesystem::path(c.expected))
            << c.name;
    }
}

}  // namespace
}  // namespace pko
