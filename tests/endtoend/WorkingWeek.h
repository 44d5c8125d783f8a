#pragma once

// A working week of one company through the real program, offscreen at
// 1280x800, from an empty folder: each day's work is typed and clicked into
// the windows the menu opens, and each step checks the rows it leaves. The
// steps are kept in two files by the part of the business they walk; they
// run in the order the week's test gives, on the one program it started.
#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::endtoend {

class WorkingWeekTest : public FreshProgramTest {
protected:
    // The web shop's own database is the tests' private shop server, and
    // every shop connection of the program goes to it.
    static void SetUpTestSuite() { test::StartRoutedShopServer(); }
    static void TearDownTestSuite() { test::StopRoutedShopServer(); }
    // The installation links an automated warehouse: its switch is read
    // when the program builds its menu.
    void SetUp() override
    {
        TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("IntegracionMecalux"), 1);
        FreshProgramTest::SetUp();
    }

    // Making and people (WorkingWeekMaking.cpp).
    void SellAKitMadeToOrder();
    void CloseAWorkOrder();
    void RentAUnitForAPeriod();
    void PayTheMonth();

    // Tills, the web shop, stored goods and the warehouses
    // (WorkingWeekTrading.cpp).
    void ADayAtTheTill();
    void AWebOrderServed();
    void StoreAndClearGoods();
    void SendAWarehouseOrder();

    // The year closed and the next one opened (WorkingWeekYearEnd.cpp).
    void CloseTheYear();

    // Helpers of the making and people steps (WorkingWeekMaking.cpp).
    void writeKitMasters();
    // Stock of KIT, C1 and C2 in the company's warehouse, "product|units".
    QStringList kitStocks();
    // The questions and boxes put since the last look; an error box fails.
    QStringList askedSinceLastLook();
    QString invoiceNote(const QString &note);

    // Helpers of the year end (WorkingWeekYearEnd.cpp).
    QString printStatement(const QString &code, int year);
    QString m_warehouse;
    qsizetype m_optionsSeen = 0;
};

} // namespace talvo::endtoend
