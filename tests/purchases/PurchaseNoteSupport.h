/*
 * Lets a test drive the delivery-note controller without a screen. The controller calls the card
 * double, whose overrides append each request to public lists or counters, while the test sets
 * focused, invoiceNumber, acceptInvoice and userValues beforehand to steer the answers. The
 * environment and the seed SQL belong together: both use company 1, centre CENTRAL and VAT type
 * GENERAL, so the rows have to be loaded before a controller built on that environment needs them.
 * The two query helpers then read back the first row of a result.
 */
#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "framework/data/fwFields.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/kvAlbaranesCompras.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

// What the purchase delivery-note controller tests share: a card double
// recording what the controller asks of it, the environment of a user with
// every right, and the master data the notes use.
namespace talvo::purchases::notetest {

class FakeNoteCard final : public documents::IdcDocumentCard {
public:
    void ShowMessageBar(const QString &text) override { messageBar << text; }
    void ShowInformation(const QString &text) override { informations << text; }
    void SavePendingEdits() override { ++pendingSaves; }
    void RefreshData() override { ++refreshes; }
    // A null field is never focused; without the first test a null argument would match focused
    // while that is still null.
    bool HasFocus(const dataset::Field *field) const override { return field && field == focused; }
    void FocusField(dataset::Field *field) override { focusRequests << field; }
    void SelectFirstLineColumn(bool focus) override { firstColumnSelections << focus; }
    void ShowStatus(const QString &text) override { statusTexts << text; }
    bool AskInvoiceData(QString &numero, QDate &fecha) override
    {
        // Taken before the number is overwritten, so it shows what the controller proposed: A-7
        // and 10 May 2026 give A-7|2026-05-10.
        asked << numero + QStringLiteral("|") + fecha.toString(Qt::ISODate);
        // The number is replaced even when the answer is a refusal, and the date is never touched.
        if (!invoiceNumber.isEmpty())
            numero = invoiceNumber;
        return acceptInvoice;
    }
    void ShowNewInvoice(const QString &numFactura) override { shownInvoices << numFactura; }
    QString HeaderDeleteText(int lines) override { return QStringLiteral("borrar %1").arg(lines); }
    QString ReadUserString(const QString &name, const QString &defaultValue) override
    {
        // A value stored as empty is returned empty; the default serves only names absent from the
        // map.
        return userValues.value(name, defaultValue);
    }
    void WriteUserString(const QString &name, const QString &value) override { userValues[name] = value; }

    QStringList messageBar;
    QStringList informations;
    int pendingSaves = 0;
    int refreshes = 0;
    const dataset::Field *focused = nullptr;
    QList<const dataset::Field *> focusRequests;
    QList<bool> firstColumnSelections;
    QStringList statusTexts;
    QStringList asked;
    QString invoiceNumber;
    bool acceptInvoice = false;
    QStringList shownInvoices;
    QMap<QString, QString> userValues;
};

inline TPurchaseNoteEnvironment NoteEnvironment()
{
    TPurchaseNoteEnvironment env;
    env.Company = 1;
    env.CentroUsuario = QStringLiteral("CENTRAL");
    env.Rights = {.PermisoCambioCentro = true, .AccesoAreasRestingidas = true};
    env.Settings.Decimales = 2;
    env.Settings.TipoIVA = QStringLiteral("GENERAL");
    env.Settings.GrupoContableProd = QStringLiteral("MERC");
    env.Settings.GrupoContableNego = QStringLiteral("NAC");
    env.Settings.AlmacenCentral = QStringLiteral("Central");
    return env;
}

// The user's centre CENTRAL (series 1); supplier 1 (regime 0, discount 5) and 2 (regime 1, series 3, discount
// 10); VAT types GENERAL 21/5.2 and REDUCIDO 10/1.4; warehouses Central and
// Norte; products P001 (cost 10) and P002 (cost 4) in units, both GENERAL.
const char *const kNoteMasterData
    = "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4);"
      "INSERT INTO Centros (Empresa, Codigo, Descripcion, Serie) VALUES (1, 'CENTRAL', 'Central', 1);"
      "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'), (1, 'Norte', 'Norte');"
      "INSERT INTO Proveedores (Empresa, Codigo, Nombre, DirFiscal1, RegimenIVA, Dto, Serie, GrupoContable,"
      " FormaPago) VALUES (1, 1, 'Proveedor Uno', 'Calle 1', 0, 5, 0, 'NAC', 'CONTADO'),"
      " (1, 2, 'Proveedor Dos', 'Calle 2', 1, 10, 3, 'UE', 'CONTADO');"
      "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, TCCosteEstandard, UltimoCoste,"
      " DimVariantes, CantPorEnvase) VALUES (1, 'P001', 'Producto Uno', 'MERC', 'GENERAL', 10, 10, 0, 0),"
      " (1, 'P002', 'Producto Dos', 'MERC', 'GENERAL', 4, 4, 0, 0)";

inline int CountOf(test::TestDatabase &db, const QString &sql)
{
    // No row and non-numeric text both give 0, so a zero does not prove that the query matched a
    // row.
    return testsupport::QueryRows(db.connection(), sql).value(0).toInt();
}

inline QString TextOf(test::TestDatabase &db, const QString &sql)
{
    // An empty result means either no row or an empty first row.
    return testsupport::QueryRows(db.connection(), sql).value(0);
}

} // namespace talvo::purchases::notetest
