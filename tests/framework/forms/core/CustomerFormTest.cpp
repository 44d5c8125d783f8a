/*
 * Turns a customer form description into form text and back, and checks that the kind names follow
 * the type enum.
 */
#include "framework/forms/core/kvCustomerForm.h"

#include <gtest/gtest.h>

#include "platform/core/FormText.h"

using namespace talvo;

TEST(CustomerForm, DescriptionSurvivesItsFormText)
{
    TkvCustomerForm form;
    form.FormType = TkvCustomerForm::ftCard;
    form.TableName = QStringLiteral("Vehiculos");
    form.MasterTableName = QStringLiteral("Clientes");
    // The semicolon is part of one string value, so the list has to come back unsplit.
    form.CaptionFields = QStringLiteral("Matricula;Modelo");
    const QString text = form.ToText();
    EXPECT_TRUE(text.contains(QStringLiteral("FormType = ftCard"))) << text.toStdString();

    TkvCustomerForm read;
    read.FromText(text);
    EXPECT_EQ(read.FormType, TkvCustomerForm::ftCard);
    EXPECT_EQ(read.TableName, QStringLiteral("Vehiculos"));
    EXPECT_EQ(read.MasterTableName, QStringLiteral("Clientes"));
    EXPECT_EQ(read.CaptionFields, QStringLiteral("Matricula;Modelo"));
}

TEST(CustomerForm, KindsFollowTheTypeOrder)
{
    // The definition window shows the kinds by index of the type.
    EXPECT_EQ(CustomerFormKinds().at(TkvCustomerForm::ftGrid), QStringLiteral("Grid"));
    EXPECT_EQ(CustomerFormKinds().at(TkvCustomerForm::ftCard), QStringLiteral("Card"));
    EXPECT_EQ(CustomerFormKinds().at(TkvCustomerForm::ftLookUp), QStringLiteral("LookUp"));
}

// The table name stands before the bad type in the text. A reader that assigned while it parsed
// would already hold 'Otra' when ftNinguno is rejected, and the two checks after the throw would
// catch it.
TEST(CustomerForm, UnreadableTextLeavesTheDescriptionAsItWas)
{
    TkvCustomerForm form;
    form.FormType = TkvCustomerForm::ftLookUp;
    form.TableName = QStringLiteral("Obras");
    const QString bad
        = QStringLiteral("object TkvCustomerForm\r\n  TableName = 'Otra'\r\n  FormType = ftNinguno\r\nend\r\n");
    EXPECT_THROW(form.FromText(bad), FormTextError);
    EXPECT_EQ(form.FormType, TkvCustomerForm::ftLookUp);
    EXPECT_EQ(form.TableName, QStringLiteral("Obras"));
}
