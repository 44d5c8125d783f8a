/*
 * Looks up reconciled statement lines that resemble a loaded one, running one SQL text under up to
 * five conditions until one returns rows. LoadLine must come first, because both the search and
 * the new entry read their values from the row it leaves in m_line. Search leaves its result open
 * in m_models, so the next search replaces it. CreateWithoutModel ignores that result and works
 * from the loaded line alone.
 */
#include "treasury/BankEntryModels.h"

#include "accounting/EntryDuplicate.h"
#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::treasury {

namespace {

// The inner joins give no row for a statement line without a pair, and one row per journal line
// for a line paired with several. The text ends inside its WHERE clause so that runStep can append
// a further AND and the ORDER BY; TOP then keeps the most recent rows.
const char *const kModelsQuery
    = "SELECT TOP 2000 BancosMovimientos.NumOperacion, BancosMovimientos.FechaOperacion, "
      "BancosMovimientos.CodConceptoComun, BancosMovimientos.ConceptoComun, BancosMovimientos.CodConceptoPropio, "
      "BancosMovimientos.ConceptoPropio, BancosMovimientos.ConceptoOperacion, BancosMovimientos.FechaValorOperacion, "
      "BancosMovimientos.SignoOperacion, BancosMovimientos.ImporteOperacion, BancosMovimientos.Referencia1, "
      "BancosMovimientos.Referencia2, LDGAsientosCab.Ejercicio, LDGAsientosCab.Numero, LDGAsientosCab.Fecha, "
      "LDGAsientosCab.Comentario, LDGAsientosCab.Diario, LDGAsientosLin.Cuenta, LDGAsientosLin.Centro, "
      "LDGAsientosLin.Concepto, LDGAsientosLin.Documento, LDGAsientosLin.Debe, LDGAsientosLin.Haber, "
      "LDGAsientosLin.Importe, LDGAsientosLin.Linea, LDGAsientosLin.Modelo, LDGAsientosLin.FechaValor, "
      "LDGAsientosLin.Signo "
      "FROM BancosMovimientos "
      "INNER JOIN BancosMovimientosConciliacion ON (BancosMovimientosConciliacion.Empresa = BancosMovimientos.Empresa "
      "AND BancosMovimientosConciliacion.NumOperacion = BancosMovimientos.NumOperacion) "
      "INNER JOIN LDGAsientosCab ON (LDGAsientosCab.Empresa = BancosMovimientos.Empresa AND LDGAsientosCab.Ejercicio "
      "= BancosMovimientosConciliacion.AsientoEjercicio AND LDGAsientosCab.Numero = "
      "BancosMovimientosConciliacion.AsientoNumero) "
      "INNER JOIN LDGAsientosLin ON (LDGAsientosLin.Empresa = LDGAsientosCab.Empresa AND LDGAsientosLin.Ejercicio = "
      "LDGAsientosCab.Ejercicio AND LDGAsientosLin.Numero = LDGAsientosCab.Numero AND LDGAsientosLin.Linea = "
      "BancosMovimientosConciliacion.AsientoLinea) "
      "WHERE BancosMovimientos.Empresa = :PARAM_EMPRESA AND BancosMovimientos.CodConceptoComun = :CONCEPTO_COMUN AND "
      "BancosMovimientos.CodConceptoPropio = :CONCEPTO_PROPIO";

// Amount, sign and conceptText go in as parameters, whatever the step.
const char *const kSameAmount
    = "BancosMovimientos.ImporteOperacion = :PARAM_IMPORTE AND BancosMovimientos.SignoOperacion = :PARAM_SIGNO";

} // namespace

TBankEntryModels::TBankEntryModels(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_line = TfwDataComponent::Create<TdcBancosMovimientos>(
        this, QStringLiteral("BancosMovimientos"), &connection, context);
    m_models = new TfwQuery(this);
    m_models->SetDBConnection(&connection);
}

void TBankEntryModels::LoadLine(int numOperacion)
{
    m_line->SelectByPKOrRaise(numOperacion);
}

// Step 1 asks for the same amount, sign and whole concept text; 2 and 3 keep amount and sign but
// compare just the start of the text; 4 accepts either the amount with its sign or the start of
// the text; 5 adds nothing to the concept codes.
bool TBankEntryModels::runStep(int step)
{
    const QString conceptText = m_line->ConceptoOperacion->AsString();
    QString extra;
    QString conceptParam;
    switch (step) {
    case 1:
        extra = QLatin1String(kSameAmount)
            + QStringLiteral(" AND BancosMovimientos.ConceptoOperacion = "
                             ":PARAM_CONCEPTO_OPERACION");
        conceptParam = conceptText;
        break;
    case 2:
    case 3:
        extra = QLatin1String(kSameAmount)
            + QStringLiteral(" AND BancosMovimientos.ConceptoOperacion LIKE "
                             ":PARAM_CONCEPTO_OPERACION");
        // "RECIBO SUMINISTRO AGUA" becomes "RECIBO SUMINISTRO AG%" in step 2 and "RECIBO SUM%" in
        // step 3. An empty text leaves "%", which matches any concept that is not null.
        conceptParam = conceptText.left(step == 2 ? 20 : 10) + u'%';
        break;
    case 4:
        // The outer parentheses are needed because AND binds tighter than OR: without them the
        // text alone would bring in rows of other companies and other concept codes.
        extra = QStringLiteral("((") + QLatin1String(kSameAmount)
            + QStringLiteral(") OR BancosMovimientos.ConceptoOperacion LIKE :PARAM_CONCEPTO_OPERACION)");
        conceptParam = conceptText.left(10) + u'%';
        break;
    default:
        break;
    }
    m_models->Close();
    m_models->SetSQLText(QLatin1String(kModelsQuery) + (extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra)
        + QStringLiteral(" ORDER BY BancosMovimientos.FechaOperacion DESC, BancosMovimientos.NumOperacion DESC"));
    m_models->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_line->GetCompanyField()->AsInteger());
    m_models->ParamByName(QStringLiteral("CONCEPTO_COMUN"))->setValue(m_line->CodConceptoComun->AsString());
    m_models->ParamByName(QStringLiteral("CONCEPTO_PROPIO"))->setValue(m_line->CodConceptoPropio->AsString());
    // These three parameters occur in the text of steps 1 to 4 but not in that of step 5.
    if (!extra.isEmpty()) {
        m_models->ParamByName(QStringLiteral("PARAM_IMPORTE"))
            ->setValue(QVariant::fromValue(m_line->ImporteOperacion->AsCurrency()));
        m_models->ParamByName(QStringLiteral("PARAM_SIGNO"))->setValue(m_line->SignoOperacion->AsString());
        m_models->ParamByName(QStringLiteral("PARAM_CONCEPTO_OPERACION"))->setValue(conceptParam);
    }
    m_models->Open();
    return !m_models->IsEmpty();
}

int TBankEntryModels::Search()
{
    // Without a concept text there is nothing to compare exactly, so the search begins at step 2,
    // where amount and sign decide.
    const bool withConcept = !m_line->ConceptoOperacion->AsString().isEmpty();
    for (int step = withConcept ? 1 : 2; step <= 5; ++step)
        if (runStep(step))
            return step;
    return 0;
}

// The comparison ignores case, so "d" gives "H" as well; any other sign, an empty one included,
// gives "D".
QString TBankEntryModels::LedgerSign(const QString &statementSign)
{
    return statementSign.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? QStringLiteral("H")
                                                                               : QStringLiteral("D");
}

// Takes text, amount and sign from the loaded line; date() drops any time of day from the
// operation date.
QVariantList TBankEntryModels::CreateWithoutModel(const QString &bankAccount)
{
    TEntryDuplicator entries(nullptr, &m_connection, m_line->Context());
    return entries.CreateSingleLineEntry(bankAccount, m_line->ConceptoOperacion->AsString(),
        m_line->ImporteOperacion->AsCurrency(), LedgerSign(m_line->SignoOperacion->AsString()), QString(), QString(),
        m_line->FechaOperacion->AsDateTime().date());
}

} // namespace talvo::treasury
