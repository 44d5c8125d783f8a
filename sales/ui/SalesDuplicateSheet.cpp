/*
 * Fills, restores, stores and reads the destination nodes of a duplicate window, and closes that
 * window or opens the resulting card. AddDuplicateNodes has to run first, because the load, save
 * and read functions find the nodes by name and use them unchecked. The stored setting names equal
 * the node names, and numbers are stored as text.
 */
#include "sales/ui/SalesDuplicateSheet.h"

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::sales {

namespace {

TfwDataSheetNode *duplicateNode(const TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

} // namespace

void AddDuplicateNodes(TfwDataSheet *sheet)
{
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nueva Fecha"), QStringLiteral("Fecha"), ntDate)->SetValue(QDate::currentDate());
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Destino (Opcional)"), QStringLiteral("Destino"), ntGroup);
    TfwDataSheetNode *serie
        = sheet->AddChildNode(group, QStringLiteral("Serie"), ntList, QStringLiteral("SerieDestino"));
    // The list value is an index: the blank entry is 0, A is 1, C is 3 and Z is 26. The blank has
    // to stay first, since 0 stands for the source's series.
    serie->Items() << QString();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        serie->Items() << QString(QLatin1Char(letter));
    serie->SetValue(0);
    sheet->AddChildNode(group, QStringLiteral("Centro"), ntString, QStringLiteral("Centro"))->LookupClass
        = QStringLiteral("TluCentros");
    TfwDataSheetNode *empresa
        = sheet->AddChildNode(group, QStringLiteral("Empresa"), ntInteger, QStringLiteral("EmpresaDestino"));
    empresa->LookupClass = QStringLiteral("TluEmpresa");
    empresa->SetValue(0);
    sheet->EndUpdate();
}

void LoadDuplicateTarget(TfwDataSheet *sheet, const TfwModuleStoreForm &form)
{
    // A setting never stored, or one that is not a number, reads as 0, which means no destination
    // chosen.
    const int empresa = form.ReadString(QStringLiteral("EmpresaDestino"), QStringLiteral("0")).toInt();
    const int serie = form.ReadString(QStringLiteral("SerieDestino"), QStringLiteral("0")).toInt();
    const QString centro = form.ReadString(QStringLiteral("Centro"), QString());
    duplicateNode(sheet, "EmpresaDestino")->SetValue(empresa);
    duplicateNode(sheet, "SerieDestino")->SetValue(serie);
    duplicateNode(sheet, "Centro")->SetValue(centro);
    if (empresa != 0 || serie != 0 || !centro.trimmed().isEmpty())
        sheet->FullExpand();
}

// The date is left out on purpose of reuse: each new window starts from today, not from the last
// date used.
void SaveDuplicateTarget(const TfwDataSheet *sheet, TfwModuleStoreForm &form)
{
    form.WriteString(
        QStringLiteral("EmpresaDestino"), QString::number(duplicateNode(sheet, "EmpresaDestino")->AsInteger()));
    form.WriteString(
        QStringLiteral("SerieDestino"), QString::number(duplicateNode(sheet, "SerieDestino")->AsInteger()));
    form.WriteString(QStringLiteral("Centro"), duplicateNode(sheet, "Centro")->GetValue().toString());
}

TDuplicateTarget ReadDuplicateTarget(const TfwDataSheet *sheet)
{
    TDuplicateTarget target;
    const QVariant fecha = duplicateNode(sheet, "Fecha")->GetValue();
    // The node may hold a date or a date with time; both are reduced to the day. An empty value
    // gives an invalid QDate, which is passed on unchecked.
    target.Fecha = fecha.typeId() == QMetaType::QDate ? fecha.toDate() : fecha.toDateTime().date();
    target.SerieDestino = duplicateNode(sheet, "SerieDestino")->AsInteger();
    target.Centro = duplicateNode(sheet, "Centro")->GetValue().toString();
    target.EmpresaDestino = duplicateNode(sheet, "EmpresaDestino")->AsInteger();
    return target;
}

void CloseWithModalResult(TfwModuleForm *form, int result)
{
    form->SetModalResult(result);
    if (form->ModalLoop())
        form->CloseWithResult(result);
    else
        form->CloseModule();
}

// The key and the recalculation request go into Link() before showing, so the card finds them when
// it opens. asCommand chooses whether the request travels as the link's command or as its mode.
void OpenDuplicatedCard(const QString &className, const QVariant &key, bool asCommand)
{
    TfwModuleForm *card = CreateModule(className);
    card->Link()->KeyValue = key;
    if (asCommand)
        card->Link()->Command = QStringLiteral("RecalcularTarifas");
    else
        card->Link()->SetMode(QStringLiteral("RecalcularTarifas"));
    ShowModuleModalOwned(card);
}

} // namespace talvo::sales
