/*
 * Gives each print window its caption and its report during creation, after the base class has
 * done its own set-up. The entry and exit documents share one report class and differ only in
 * caption, so it is the preset Tipo and Numero that select what is printed; the labels and the two
 * lists have report classes of their own.
 */
#include "goodsstorage/ui/kvMF030I.h"

#include "framework/data/fwContext.h"
#include "goodsstorage/MFSDocumentPrints.h"

namespace talvo::goodsstorage {

namespace {

// The document print under the window's caption, on a connection of its own.
template<class W> void setDocumentReport(W *window, const QString &caption)
{
    window->SetModuleCaption(caption);
    auto report = reports::TfwQueryPageReport::Create<kvMF030I::TqrReport>(nullptr, nullptr, SessionContext());
    report->ReportCaption = caption;
    // Ownership passes to the window here, so the report's caption has to be set before this line.
    window->SetReport(std::move(report));
}

} // namespace

void TkvMF030I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setDocumentReport(this, QStringLiteral("Imprimir Entrada MFS"));
}

void TkvMF040I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    setDocumentReport(this, QStringLiteral("Imprimir Salida MFS"));
}

void TkvMF030E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas de Entradas MFS"));
    auto report = reports::TfwQueryPageReport::Create<kvMF030E::TqrEntradasSalidasEtiquetas>(
        nullptr, nullptr, SessionContext());
    report->ReportCaption = QStringLiteral("Etiquetas de Entradas MFS");
    SetReport(std::move(report));
}

void TkvMF032::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Entradas MFS"));
    // The page reports above are handed over by move; this one is a plain pointer created with the
    // window as its last argument.
    SetReport(new kvMF032::TqrMFSEntradasSalidas(nullptr, SessionContext(), this));
}

void TkvMF042::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Salidas MFS"));
    SetReport(new kvMF042::TqrMFSEntradasSalidas(nullptr, SessionContext(), this));
}

} // namespace talvo::goodsstorage
