#pragma once

#include <QDate>
#include <QString>

// The option sheet the duplicate windows of quotes, orders and delivery
// notes share: "Nueva Fecha" and the optional destination (series, centre,
// company), the destination remembered per user.
namespace talvo {
class TfwDataSheet;
class TfwModuleForm;
class TfwModuleStoreForm;
} // namespace talvo

namespace talvo::sales {

struct TDuplicateTarget {
    QDate Fecha = {};
    int SerieDestino = 0; // 0: the source's
    QString Centro = {}; // empty: the source's
    int EmpresaDestino = 0; // 0: the current company
};

// Adds the nodes; the date starts today.
void AddDuplicateNodes(TfwDataSheet *sheet);
// The destination remembered by the user; the group opens expanded when
// any of it is set.
void LoadDuplicateTarget(TfwDataSheet *sheet, const TfwModuleStoreForm &form);
void SaveDuplicateTarget(const TfwDataSheet *sheet, TfwModuleStoreForm &form);
TDuplicateTarget ReadDuplicateTarget(const TfwDataSheet *sheet);
// Closes the window with `result`, modal or not.
void CloseWithModalResult(TfwModuleForm *form, int result);
// Opens `className` modally on `key` with the command "RecalcularTarifas"
// (the card then asks about prices) and frees it.
void OpenDuplicatedCard(const QString &className, const QVariant &key, bool asCommand);

} // namespace talvo::sales
