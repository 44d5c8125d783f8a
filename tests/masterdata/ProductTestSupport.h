/*
 * Gives product tests a known starting state and ways to write and read product rows. SetUp
 * empties the tables, adds the VAT type and loads company settings through useCompany; TearDown
 * clears the settings and the question handler, which would otherwise carry over into the next
 * test. Rows come either from newProduct, which goes through the component and stays unposted, or
 * from writeProduct, which goes straight to the table; scalar and the helpers built on it read
 * back what is stored. ProductServicesGuard swaps the product services for the length of a scope.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProductos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::test {

// Installs product services for one test and puts the previous ones back.
class ProductServicesGuard final {
public:
    // The exchange happens in the initializer: Replace installs the new services and returns the
    // old ones, which the destructor needs. Nested guards unwind properly because locals are
    // destroyed in reverse order.
    explicit ProductServicesGuard(TProductServices services)
        : m_previous(MasterDataServices::Replace(&TMasterDataServices::product, std::move(services), "product"))
    {
    }
    ~ProductServicesGuard() { MasterDataServices::Replace(&TMasterDataServices::product, m_previous, "product"); }
    // A copy would put the previous services back a second time, possibly over ones installed in
    // between.
    ProductServicesGuard(const ProductServicesGuard &) = delete;
    ProductServicesGuard &operator=(const ProductServicesGuard &) = delete;

private:
    TProductServices m_previous;
};

// A database with empty product tables, the VAT type GENERAL at 21 % and
// company 1 open with the parameters a test gives.
template<class Suite> class ProductDatabaseTest : public DataConnectionTest<Suite> {
protected:
    using Base = DataConnectionTest<Suite>;
    using Base::s_db;

    void SetUp() override
    {
        // Has to come first: the statements below need s_db, and useCompany needs m_conn.
        Base::SetUp();
        s_db->exec(
            QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM ProductosDtosVenta; "
                           "DELETE FROM ProductosUnidadesMed; DELETE FROM TiposIVA; DELETE FROM Empresa; "
                           "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2)"));
        useCompany({});
        // The product's questions go through the program's boxes, as the
        // master data's windows give them.
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    }
    void TearDown() override
    {
        // Sets an empty handler, not the one from before SetUp, so a test that needs questions
        // after this must install its own.
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        ClearCompanySettings();
        Base::TearDown();
    }

    // Parameters are "Name=value" texts. Tests call this again after SetUp has done so, often once
    // per case, and the last call counts.
    void useCompany(const QStringList &parameters, int decimals = 2)
    {
        FxMasterCompany company;
        company.parameters = parameters;
        company.decimals = decimals;
        writeCompany(*s_db, company);
        // Must follow the write, since the reload is what brings the new row into the settings in
        // force.
        ReloadCompanySettings(this->m_conn.get());
    }

    // A new product in insert, not posted: code, name, VAT type and group set.
    TdcProductos *newProduct(const QString &code)
    {
        // The base class depends on Suite, so "this->template" is needed for the compiler to read
        // create<...> as a template call.
        auto *dc = this->template create<TdcProductos>();
        // Opens the dataset, which Append needs.
        dc->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QString(), QStringLiteral("="));
        dc->Append();
        dc->Codigo->setAsString(code);
        dc->Nombre->setAsString(QStringLiteral("Producto ") + code);
        dc->TipoIVA->setAsString(QStringLiteral("GENERAL"));
        dc->GrupoContable->setAsString(QStringLiteral("MERC"));
        return dc;
    }

    // Starts from the FxProduct defaults and lets the caller change what matters. The component
    // takes no part, so its checks, recalculations and pushes do not run.
    void writeProduct(const std::function<void(FxProduct &)> &change)
    {
        FxProduct p;
        change(p);
        // Qualified because this member hides the free function of the same name.
        test::writeProduct(*s_db, p);
    }

    // Binds the values in order to the question marks and returns the first column of the first
    // row. A query error and an empty result both count as a test failure, but the test goes on
    // with an invalid QVariant, which toInt() turns into 0.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(s_db->connection());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString() << " " << sql.toStdString();
            return QVariant();
        }
        return q.value(0);
    }

    // A table name cannot be bound as a value, so it is joined into the text.
    int storedCount(const QString &table) { return scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // The stored CosteNeto as four-decimal text.
    QString storedNetCost(const QString &code, int company = 1)
    {
        // The cast to text keeps the stored decimals and avoids a detour through double: a cost of
        // 20 reads "20.0000".
        return scalar(QStringLiteral("SELECT CAST(CosteNeto AS text) FROM Productos WHERE Empresa = ? AND Codigo = ?"),
            {company, code})
            .toString();
    }
};

} // namespace talvo::test
