#pragma once

#include <QString>

#include "framework/forms/queries/fwModuleQuery.h"

// "Importar Líneas": another purchase document of the same kind, chosen from
// a query over the headers, has all its lines copied to the end of the
// card's document. The opener sets the inputs (or a key [target number,
// kind, supplier]) and reads Imported afterwards.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::purchases {

class TdcDocumentosComprasCab;

class TkvPV202L final : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPV202L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV202L() override;

    QString TargetNumber;
    int DocumentKind = 2;
    int Supplier = 0; // 0: every supplier's documents
    bool Imported = false;

    void BuildQuery() override;
    void RowChosen() override;
    bool ImportLines(const QString &sourceKey);

protected:
    void mfOnCreate() override;
    void PrepareShow() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcDocumentosComprasCab *m_documents = nullptr;
    bool m_presetDone = false;
};

} // namespace talvo::purchases
