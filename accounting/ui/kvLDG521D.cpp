/*
 * Asks for the date, concept, document and amount of a copied journal entry and leaves the copying
 * to a TEntryDuplicator. LoadSource() takes the source key, keeps it in m_source and fills the
 * sheet from the entry's first line; Duplicate() later sends that key with whatever the sheet
 * holds by then, so the source has to be loaded first. An opener can drive it all through the
 * link, with a map going in and the new key coming back, or hold the form and call the same
 * methods itself.
 */
#include "accounting/ui/kvLDG521D.h"

#include <QBoxLayout>
#include <QPushButton>

#include "accounting/EntryDuplicate.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

QString nodeText(const TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name))->GetValue().toString();
}

} // namespace

TkvLDG521D::TkvLDG521D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_sheet(new TfwDataSheet(ClientArea()))
    , m_engine(new TEntryDuplicator(this, nullptr, SessionContext()))
{
    SetModuleCaption(QStringLiteral("Duplicar Asiento"));
    m_sheet->BeginUpdate();
    m_sheet->AddNode(QStringLiteral("Nueva Fecha"), QStringLiteral("NuevaFecha"), ntDate)
        ->SetValue(QDate::currentDate());
    m_sheet->AddNode(QStringLiteral("Nuevo Concepto"), QStringLiteral("NuevoConcepto"), ntString);
    m_sheet->AddNode(QStringLiteral("Nuevo Documento"), QStringLiteral("NuevoDocumento"), ntString);
    // Stored as a Currency variant because NuevoImporte() reads the node back with
    // value<Currency>().
    m_sheet->AddNode(QStringLiteral("Nuevo Importe"), QStringLiteral("NuevoImporte"), ntCurrency)
        ->SetValue(QVariant::fromValue(Currency()));
    m_sheet->EndUpdate();

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_sheet, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), ClientArea());
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failed copy has to be caught and
        // reported here.
        try {
            Accept();
        } catch (...) {
            // The copy failed: the dialog stays open with its values.
            HandleApplicationException(std::current_exception());
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
}

void TkvLDG521D::LoadSource(const QVariantList &key)
{
    // value() gives an invalid QVariant past the end of a short list and toInt() turns that into
    // 0. Parts after the second, such as a line number, are dropped.
    m_source = {key.value(0), key.value(1)};
    const TEntryFirstLine first = m_engine->FirstLine(key.value(0).toInt(), key.value(1).toInt());
    SetTexts(first.Concepto, first.Documento);
    SetNuevoImporte(first.Importe);
}

QVariantList TkvLDG521D::Duplicate()
{
    // The nodes are read at this moment, so edits made after LoadSource() count. The decimals come
    // from the active company, not from the source entry.
    return m_engine->Duplicate({.Ejercicio = m_source.value(0).toInt(),
        .Numero = m_source.value(1).toInt(),
        .NuevaFecha = NuevaFecha(),
        .NuevoConcepto = nodeText(m_sheet, "NuevoConcepto"),
        .NuevoDocumento = nodeText(m_sheet, "NuevoDocumento"),
        .NuevoImporte = NuevoImporte(),
        .Decimales = kvRegistroEmpresaActiva().Decimales});
}

QVariantList TkvLDG521D::CreateSingleLineEntry(const QString &cuenta, const QString &concepto, Currency importe,
    const QString &signo, const QString &documento, const QString &centro, const QDate &fecha)
{
    return m_engine->CreateSingleLineEntry(cuenta, concepto, importe, signo, documento, centro, fecha);
}

QDate TkvLDG521D::NuevaFecha() const
{
    // The node may hold a date or a date with time: 5 March 14:30 gives 5 March, and an empty node
    // gives an invalid QDate.
    const QVariant value = m_sheet->FindNode(QStringLiteral("NuevaFecha"))->GetValue();
    return value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

void TkvLDG521D::SetNuevaFecha(const QDate &fecha)
{
    m_sheet->FindNode(QStringLiteral("NuevaFecha"))->SetValue(fecha);
}

Currency TkvLDG521D::NuevoImporte() const
{
    const QVariant value = m_sheet->FindNode(QStringLiteral("NuevoImporte"))->GetValue();
    return value.value<Currency>();
}

void TkvLDG521D::SetNuevoImporte(Currency importe)
{
    m_sheet->FindNode(QStringLiteral("NuevoImporte"))->SetValue(QVariant::fromValue(importe));
}

void TkvLDG521D::PrepareShow()
{
    TfwModuleStoreForm::PrepareShow();
    const QVariantMap presets = Link()->KeyValue.toMap();
    // Without a map nothing is loaded, and the sheet keeps what the constructor or the caller put
    // there.
    if (presets.isEmpty())
        return;
    // The source goes first because LoadSource() writes the amount too: with a first line of
    // 100.00 and an "Importe" of 40.00 the sheet ends at 40.00. It leaves the date alone, so
    // without "Fecha" today's date stays.
    LoadSource({presets.value(QStringLiteral("Ejercicio")), presets.value(QStringLiteral("Numero"))});
    if (presets.contains(QStringLiteral("Importe")))
        SetNuevoImporte(presets.value(QStringLiteral("Importe")).value<Currency>());
    if (presets.contains(QStringLiteral("Fecha")))
        SetNuevaFecha(presets.value(QStringLiteral("Fecha")).toDate());
    if (presets.contains(QStringLiteral("Caption")))
        SetModuleCaption(presets.value(QStringLiteral("Caption")).toString());
}

void TkvLDG521D::Accept()
{
    // The copy comes before the close, so an error leaves the dialog open. Opened without a map,
    // the dialog makes no copy here and just answers mrOk.
    if (!Link()->KeyValue.toMap().isEmpty())
        Link()->ResultValue = Duplicate();
    CloseWithResult(mrOk);
}

void TkvLDG521D::SetTexts(const QString &concepto, const QString &documento)
{
    m_sheet->FindNode(QStringLiteral("NuevoConcepto"))->SetValue(concepto);
    m_sheet->FindNode(QStringLiteral("NuevoDocumento"))->SetValue(documento);
}

void RegisterEntryDuplicateDialog()
{
    RegisterModuleClass<TkvLDG521D>(QStringLiteral("TkvLDG521D"));
}

} // namespace talvo
