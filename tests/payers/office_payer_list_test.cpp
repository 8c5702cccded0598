// The payer list over the office server, two desks at once on one database of the test's own.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/office_link.h"
#include "modal_steps.h"
#include "office/office_payers.h"
#include "office_test_server.h"
#include "order/order_record.h"
#include "payer_fixture.h"
#include "payers/office_payer_store.h"
#include "payers/payer_choice.h"
#include "payers/payer_command.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_name_model.h"
#include "shown_names.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using test::Ansi;

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Runs `step` from the event loop of the modal window on top once one of type Widget with
// `icon` (message boxes) or any (dialogs) shows, looking again until it does.
void OnModal(std::function<bool(QWidget*)> fits, std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [fits = std::move(fits), step = std::move(step)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && fits(modal)) {
            step(modal);
        } else {
            OnModal(std::move(fits), std::move(step));
        }
    });
}

void OnEditDialog(std::function<void(QWidget*)> step) {
    OnModal([](QWidget* modal) { return modal->findChild<QLineEdit*>("nameEdit") != nullptr; },
            std::move(step));
}

void OnMessageBox(std::function<void(QMessageBox*)> step) {
    OnModal([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
            [step = std::move(step)](QWidget* modal) { step(qobject_cast<QMessageBox*>(modal)); });
}

void Press(QMessageBox* box, std::string_view button) { test::PressButton(box, Text(button)); }

void Enter(QWidget* edit, const char* field, std::string_view utf8) {
    edit->findChild<QLineEdit*>(field)->setText(Text(utf8));
    edit->findChild<QPushButton*>("enterButton")->click();
}

OfficePayerFields Fields(std::string_view nameUtf8, std::string_view addressUtf8) {
    OfficePayerFields fields;
    fields[0] = Ansi(nameUtf8);
    fields[1] = Ansi(addressUtf8);
    return fields;
}

class OfficePayerListTest : public testing::Test {
  protected:
    void SetUp() override {
        SelectedPayerIndex() = 0;
        // Connected once, so the schema is there for what a test sets up by hand.
        std::vector<OfficePayerName> none;
        const OfficeResult listed =
            other_.Run([&](OfficeConnection& c) { return ListPayerNames(c, none); });
        ASSERT_TRUE(listed.Ok()) << OfficeMessage(listed);
    }

    // The other desk's payer as the server holds it now.
    OfficePayer Current(std::int64_t id) {
        OfficePayer payer;
        const OfficeResult read = other_.Run(
            [&](OfficeConnection& connection) { return ReadPayer(connection, id, payer); });
        EXPECT_TRUE(read.Ok()) << OfficeMessage(read);
        return payer;
    }

    OfficePayer Insert(std::string_view name, std::string_view address) {
        OfficePayer stored;
        const OfficeResult inserted = other_.Run([&](OfficeConnection& connection) {
            return InsertPayer(connection, Fields(name, address), stored);
        });
        EXPECT_TRUE(inserted.Ok()) << OfficeMessage(inserted);
        return stored;
    }

    // The other desk changes the payer's address (and its name, when one is given) from the
    // version it reads now.
    void ChangeElsewhere(std::int64_t id, std::string_view address, std::string_view name = {}) {
        OfficePayer edited = Current(id);
        edited.fields[1] = Ansi(address);
        if (!name.empty()) edited.fields[0] = Ansi(name);
        OfficePayer stored;
        const OfficeResult updated = other_.Run(
            [&](OfficeConnection& connection) { return UpdatePayer(connection, edited, stored); });
        ASSERT_TRUE(updated.Ok()) << OfficeMessage(updated);
    }

    test::OfficeTestDatabase database_;
    OfficeLink here_{{database_.Connection(), "test"}};
    OfficeLink other_{{database_.Connection(), "test"}};
    test::ModalWatchdog watchdog_;
};

// Both cashiers edit one payer; the second "Ввести" is told, sees both versions, and what the
// server keeps is what that cashier chose, never an overwrite unseen.
TEST_F(OfficePayerListTest, ASecondEnterOnAPayerChangedElsewhereShowsBothAndKeepsTheChoice) {
    const struct {
        const char* answer;
        const char* kept;  // the address the server holds after
        const char* listed;
    } cases[] = {
        {"Оставить тот", "Тверская, 3", "ООО Альфа;"},
        {"Записать ваш", "Тверская, 5", "ООО Альфа-5;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        database_.Execute("DELETE FROM pko_payers");
        const std::int64_t id = Insert("ООО Альфа", "Тверская, 1").id;
        OfficePayerStore store(here_);
        PayerListDialog dialog(store, SelectedPayerIndex());
        dialog.Select(0);
        QString told;
        OnEditDialog([&](QWidget* edit) {
            // The other desk enters its change while this one is typing.
            ChangeElsewhere(id, "Тверская, 3");
            edit->findChild<QLineEdit*>("nameEdit")->setText(Text("ООО Альфа-5"));
            Enter(edit, "addressEdit", "Тверская, 5");
        });
        OnMessageBox([&](QMessageBox* box) {
            told = box->text();
            Press(box, c.answer);
        });
        dialog.EditPayer();
        EXPECT_TRUE(told.contains(Text("изменили на другой кассе"))) << told.toStdString();
        EXPECT_TRUE(
            told.contains(Text("Адрес: у вас «Тверская, 5», на другой кассе «Тверская, 3»")))
            << told.toStdString();
        EXPECT_TRUE(
            told.contains(Text("Предприятие: у вас «ООО Альфа-5», на другой кассе «ООО Альфа»")))
            << told.toStdString();
        EXPECT_EQ(Current(id).fields[1], Ansi(c.kept));
        EXPECT_EQ(test::ShownNames(dialog), c.listed);
    }
}

// A third change that comes in while the question is open asks again, and the list shows the
// version kept then, not the one first told.
TEST_F(OfficePayerListTest, AChangeDuringTheQuestionAsksAgainAndTheListShowsWhatIsKept) {
    const std::int64_t id = Insert("ООО Альфа", "Тверская, 1").id;
    OfficePayerStore store(here_);
    PayerListDialog dialog(store, SelectedPayerIndex());
    dialog.Select(0);
    OnEditDialog([&](QWidget* edit) {
        ChangeElsewhere(id, "Тверская, 3");
        Enter(edit, "addressEdit", "Тверская, 5");
    });
    QString toldAgain;
    OnMessageBox([&](QMessageBox* first) {
        ChangeElsewhere(id, "Тверская, 7", "ООО Омега");
        OnMessageBox([&](QMessageBox* second) {
            toldAgain = second->text();
            Press(second, "Оставить тот");
        });
        Press(first, "Записать ваш");
    });
    dialog.EditPayer();
    EXPECT_TRUE(toldAgain.contains(Text("на другой кассе «ООО Омега»"))) << toldAgain.toStdString();
    EXPECT_EQ(Current(id).fields[0], Ansi("ООО Омега"));
    EXPECT_EQ(Current(id).fields[1], Ansi("Тверская, 7"));
    EXPECT_EQ(test::ShownNames(dialog), "ООО Омега;");
}

// What one desk adds, changes and deletes is on the server row by row for the other, and a
// payer the other deleted meanwhile is told as such, the list showing the server again.
TEST_F(OfficePayerListTest, ChangesReachTheServerRowByRowAndAPayerGoneElsewhereIsTold) {
    Insert("ООО Альфа", "Тверская, 1");
    const std::int64_t beta = Insert("ЗАО Бета", "Арбат, 2").id;
    OfficePayerStore store(here_);
    PayerListDialog dialog(store, SelectedPayerIndex());
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;");

    OnEditDialog([](QWidget* edit) { Enter(edit, "nameEdit", "ИП Гамма"); });
    dialog.NewPayer();
    dialog.Select(0);
    OnMessageBox([](QMessageBox* box) { Press(box, "Да"); });
    dialog.DeletePayer();
    EXPECT_EQ(test::ShownNames(dialog), "ЗАО Бета;ИП Гамма;");
    std::vector<OfficePayerName> listed;
    ASSERT_TRUE(other_.Run([&](OfficeConnection& c) { return ListPayerNames(c, listed); }).Ok());
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].name, Ansi("ЗАО Бета"));
    EXPECT_EQ(listed[1].name, Ansi("ИП Гамма"));

    // Deleted on the other desk while this one edits it.
    dialog.Select(0);
    QString told;
    OnEditDialog([&](QWidget* edit) {
        OfficePayer current;
        ASSERT_TRUE(other_
                        .Run([&](OfficeConnection& c) {
                            return DeletePayer(c, beta, Current(beta).version, current);
                        })
                        .Ok());
        Enter(edit, "addressEdit", "Арбат, 4");
    });
    OnMessageBox([&](QMessageBox* box) {
        told = box->text();
        box->accept();
    });
    dialog.EditPayer();
    EXPECT_TRUE(told.contains(Text("уже удалили на другой кассе"))) << told.toStdString();
    EXPECT_EQ(test::ShownNames(dialog), "ИП Гамма;");
}

// A server that cannot be reached is named with its reason; the list does not open and the
// order stays as it was.
TEST_F(OfficePayerListTest, AServerAwayIsToldAndTheOrderStays) {
    OfficeLink away({"host=/nonexistent-pko-sockets dbname=x user=postgres", "test"});
    OrderRecord order;
    order.payerName = Ansi("Прежний");
    QString told;
    OnMessageBox([&](QMessageBox* box) {
        told = box->text();
        box->accept();
    });
    const PayerCommandOutcome outcome = OfficePayerCommand(nullptr, away, order);
    EXPECT_FALSE(outcome.orderChanged);
    EXPECT_EQ(order.payerName.Str(), Ansi("Прежний"));
    EXPECT_TRUE(told.contains(Text("Не удалось прочитать плательщиков с сервера")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("/nonexistent-pko-sockets"))) << told.toStdString();
}

}  // namespace
}  // namespace pko
