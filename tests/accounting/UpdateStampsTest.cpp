// Who wrote a ledger row and when: a new row shows its creation pair, the first
// post copies it into the update pair; a later post by another user moves only
// the update pair.
#include <functional>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/dmLDGModelos.h"
#include "framework/data/fwSession.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

QDateTime day(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay();
}

class UpdateStampsTest : public test::LedgerTest<UpdateStampsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_update_stamps")); }
    void SetUp() override
    {
        test::LedgerTest<UpdateStampsTest>::SetUp();
        // The suite shares one database, so rows left by an earlier run of SetUp would clash with
        // the fixed keys used in the cases. LDGCuentas is among these tables, so the chart can
        // only be written after this loop.
        for (const char *table : {"LDGCuentas", "LDGEjercicios", "LDGAsientosCab", "LDGFacturasCab",
                 "LDGFacturasSIILog", "LDGInmovilizado", "LDGInformesCab", "LDGModelosAsientoCab"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // Supplies account 43000001, which the "account" case looks up and edits.
        test::writeSmallChart(*s_db);
    }
};

// One table under test. The four names are columns looked up at run time; a null name states that
// the table has no such column. A case that names createdAt must also name at and createdBy,
// because the checks read all three without a further null test.
struct StampCase {
    const char *what;
    // The component with a row being inserted (or edited) and its required columns filled.
    std::function<TfwDataComponent *()> row;
    const char *at; // nullptr: the table keeps no such column
    // Set in every case, since the test requires this column to exist.
    const char *by;
    const char *createdAt;
    const char *createdBy;
};

TEST_F(UpdateStampsTest, FirstPostTakesTheCreationPairAndLaterPostsOnlyTheUpdatePair)
{
    const StampCase cases[] = {
        {"account",
            [this] {
                // This case edits an existing account instead of adding one, so its first post is
                // already an update and there is no creation pair to compare.
                auto *dc = create<TdcLDGCuentas>();
                EXPECT_TRUE(dc->SelectByPK(QStringLiteral("43000001")));
                dc->Edit();
                return dc;
            },
            "Actualizada", "Operador", nullptr, nullptr},
        {"fiscal year",
            [this] {
                auto *dc = create<TdcLDGEjercicios>();
                dc->OpenAndAppend();
                dc->Ejercicio->setAsInteger(2030);
                dc->FechaApertura->setAsDateTime(day(2030, 1, 1));
                dc->FechaCierre->setAsDateTime(day(2030, 12, 31));
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
        {"journal entry",
            [this] {
                auto *dc = create<TdcLDGAsientosCab>();
                dc->OpenAndAppend();
                dc->Ejercicio->setAsInteger(2024);
                dc->Numero->setAsInteger(1);
                dc->Tipo->setAsInteger(1);
                dc->Fecha->setAsDateTime(day(2024, 3, 1));
                dc->Mes->setAsInteger(3);
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
        {"invoice",
            [this] {
                auto *dc = create<TdcLDGFacturasCab>();
                // The book is chosen before the component is opened; false is the received book,
                // Libro 0.
                dc->SetBook(false);
                dc->OpenAndAppend();
                dc->Ejercicio->setAsInteger(2026);
                dc->Numero->setAsInteger(1);
                dc->Fecha->setAsDateTime(day(2026, 5, 4));
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
        {"SII log",
            [this] {
                // The log has a user column but no time column among those checked, so only the
                // change of user is tested for it.
                auto *dc = create<TdcLDGFacturasSIILog>();
                dc->OpenAndAppend();
                dc->Ejercicio->setAsInteger(2026);
                dc->Libro->setAsInteger(0);
                dc->Numero->setAsInteger(1);
                dc->FechaEnvio->setAsDateTime(day(2026, 5, 4));
                dc->Accion->setAsInteger(0);
                return dc;
            },
            nullptr, "Usuario", nullptr, nullptr},
        {"fixed asset",
            [this] {
                auto *dc = create<TdcLDGInmovilizado>();
                dc->OpenAndAppend();
                dc->Codigo->setAsInteger(1);
                dc->Nombre->setAsString(QStringLiteral("Furgoneta"));
                dc->FechaCompra->setAsDateTime(day(2026, 1, 1));
                dc->ValorCompra->setAsCurrency(Currency::fromInt(1000));
                dc->MetodoImporte->setAsCurrency(Currency::fromInt(25));
                for (TfwStringField *f : {dc->CuentaInmovilizado, dc->CuentaAcumulado, dc->CuentaDotacion})
                    f->setAsString(QStringLiteral("21800000"));
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
        {"report model",
            [this] {
                auto *dc = create<TdcLDGInformesCab>();
                dc->OpenAndAppend();
                dc->Codigo->setAsString(QStringLiteral("BAL"));
                dc->Nombre->setAsString(QStringLiteral("Balance"));
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
        {"model entry",
            [this] {
                auto *dc = create<TdcLDGModelosAsientoCab>();
                dc->OpenAndAppend();
                dc->Codigo->setAsInteger(7);
                dc->Descripcion->setAsString(QStringLiteral("Nóminas"));
                return dc;
            },
            "Actualizado", "ActualizadoPor", "FechaCreado", "CreadoPor"},
    };
    // A null name gives a null field without asking the data set, so the callers can test the
    // result alone.
    const auto field = [](TfwDataComponent *dc, const char *name) {
        return name ? dc->DataSet()->FindField(QString::fromLatin1(name)) : nullptr;
    };
    for (const StampCase &c : cases) {
        // The checks below carry no text of their own; the trace puts the case name into each
        // failure.
        SCOPED_TRACE(c.what);
        // Set before the row is built, because a new row takes its creator when it is appended,
        // not when it is posted. It also undoes the 5 left by the previous case.
        CurrentUserId = 3;
        TfwDataComponent *dc = c.row();
        // Skipped for the account and the SII log, which name no creation columns.
        if (dataset::Field *started = field(dc, c.createdAt)) {
            // A new row shows its creation before it is saved.
            EXPECT_TRUE(started->AsDateTime().isValid());
            EXPECT_EQ(field(dc, c.createdBy)->AsInteger(), 3);
        }
        // Post has to succeed without an error text. A failure here leaves the whole test, so the
        // remaining cases do not run.
        ASSERT_EQ(test::RaisedText([dc] { dc->Post(); }), QString());
        dataset::Field *at = field(dc, c.at);
        dataset::Field *by = field(dc, c.by);
        dataset::Field *createdAt = field(dc, c.createdAt);
        dataset::Field *createdBy = field(dc, c.createdBy);
        // Compares the lookup with the expectation, so a column that is named but not found stops
        // the test before it is dereferenced.
        ASSERT_EQ(at == nullptr, c.at == nullptr);
        ASSERT_NE(by, nullptr);
        ASSERT_EQ(createdAt == nullptr, c.createdAt == nullptr);
        EXPECT_EQ(by->AsInteger(), 3);
        if (at) {
            EXPECT_TRUE(at->AsDateTime().isValid());
        }
        if (createdAt) {
            // Equality, not closeness: the first post has to copy the creation time and not read
            // the clock a second time.
            EXPECT_EQ(createdAt->AsDateTime(), at->AsDateTime());
            EXPECT_EQ(createdBy->AsInteger(), 3);
        }
        // The field objects show the current row, so their values are copied now; after the second
        // post the same pointers give the new values.
        const QDateTime created = createdAt ? createdAt->AsDateTime() : QDateTime();
        const QDateTime firstUpdate = at ? at->AsDateTime() : QDateTime();

        CurrentUserId = 5;
        // No column is changed between Edit and Post, and the post must still record user 5.
        dc->Edit();
        dc->Post();
        EXPECT_EQ(by->AsInteger(), 5);
        if (at) {
            // Not strictly greater, since both posts can fall on the same clock reading.
            EXPECT_GE(at->AsDateTime(), firstUpdate);
        }
        // The creation pair must keep both the first time and user 3, although user 5 made the
        // last post.
        if (createdAt) {
            EXPECT_EQ(createdAt->AsDateTime(), created);
            EXPECT_EQ(createdBy->AsInteger(), 3);
        }
    }
}

} // namespace
} // namespace talvo
