#include "masterdata/WarehouseRules.h"

#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwFindRules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

QString WarehouseSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The find window has read "*" as "%" already: that one stays a wildcard.
    QString pattern = LikeTextOf(trimmed, LikePercent::Wildcard);
    pattern.replace(u' ', u'%');
    const QString q = sql::quotedString(u'%' + pattern + u'%');
    return QStringLiteral("Almacenes.Descripcion LIKE ") + q + QStringLiteral(" OR Almacenes.Grupo LIKE ") + q;
}

int FillInspectionAnalyses(TfwDataComponent &analyses, TfwDataComponent &codes)
{
    codes.SelectAll(QStringLiteral("Orden"));
    int added = 0;
    dataset::DataSet *ds = analyses.DataSet();
    analyses.DisableControls();
    try {
        for (codes.First(); !codes.Eof(); codes.Next()) {
            analyses.Append();
            try {
                ds->FieldByName(QStringLiteral("Analisis"))
                    ->setValue(codes.DataSet()->FieldByName(QStringLiteral("Codigo"))->Value());
                analyses.Post();
            } catch (...) {
                analyses.Cancel();
                throw;
            }
            ++added;
        }
    } catch (...) {
        analyses.EnableControls();
        throw;
    }
    analyses.EnableControls();
    analyses.First();
    return added;
}

QString JoinWarehouseCodes(const QStringList &codes)
{
    return codes.join(u'|');
}

QStringList SplitWarehouseCodes(const QString &text)
{
    return text.split(u'|', Qt::SkipEmptyParts);
}

} // namespace talvo
