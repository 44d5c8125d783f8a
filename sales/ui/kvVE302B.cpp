/*
 * Adds the valuation option to the shared sales print options and supplies the report, texts and
 * copies for a delivery note. SetValued sets both the node and m_valued, which stands for the
 * stored value, and BeforeOutput compares the two. PrepareReport has to run before PrintDocument
 * and SetPrintCopies, which dereference m_report.
 */
#include "sales/ui/kvVE302B.h"

#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "sales/kvVE330.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TkvVE302B::TkvVE302B(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesPrintOptions(owner, embedded, master)
{
}

TkvVE302B::~TkvVE302B() = default;

void TkvVE302B::mfOnCreate()
{
    TkvSalesPrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Albarán"));
    DataSheet()->AddNode(QStringLiteral("Valorar Albaran"), QStringLiteral("Valorar"), ntBoolean)->SetValue(true);
}

TkvVE302B::TPrintTexts TkvVE302B::Texts() const
{
    return {QStringLiteral("AlbaranV"), QStringLiteral("Albaran "), QStringLiteral("Albaran")};
}

reports::TfwQueryPageReport &TkvVE302B::PrepareReport()
{
    return Prepared(m_report);
}

void TkvVE302B::PrintDocument()
{
    m_report->PrintDocument();
}

int TkvVE302B::PresetCopies() const
{
    return kvRegistroEmpresaActiva().CopiasAlbaranesVentas + CustomerNoteCopies();
}

void TkvVE302B::SetPrintCopies(int copies)
{
    m_report->SetCopiesOverride(copies);
}

void TkvVE302B::SetValued(bool valued)
{
    m_valued = valued;
    DataSheet()->NodeByName(QStringLiteral("Valorar"))->SetValue(valued);
}

void TkvVE302B::BeforeOutput()
{
    const bool valued = DataSheet()->NodeByName(QStringLiteral("Valorar"))->GetValue().toBool();
    // With m_valued true and the option cleared, false is stored; printing again finds both false
    // and writes nothing. m_valued changes after the store, so a store that throws is tried again
    // next time.
    if (valued == m_valued)
        return;
    SetDeliveryNoteValued(SessionConnection, SessionContext(), DocumentNumber, valued);
    m_valued = valued;
}

} // namespace talvo::sales
