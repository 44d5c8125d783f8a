#pragma once

#include <QString>

#include "framework/data/fwContext.h"
#include "reports/fwQueryPageReport.h"

// The labels and letters of deposit lines, each over a page format the user
// may design. Both load, for every line printed, its deposit, product,
// customer and consignee (a supplier), so that a format prints fields of
// all five.
namespace talvo {
class TfwConnection;
class TdcClientes;
class TdcProductos;
class TdcProveedores;
} // namespace talvo

namespace talvo::customs {

class TdcDepositoAlmacenCab;
class TdcDepositoAlmacenLin;

// The labels of a line: its units rounded to the nearest whole number
// (none for 0 units and for exits, whose units are negative).
int DepositLabelCopies(Currency unidades);

// What the labels and letters share: the five components on a connection of
// the report's own and the loading of a printed line.
class TqrDepositLinePrint {
public:
    TdcDepositoAlmacenCab *Header() const { return m_header; }
    TdcDepositoAlmacenLin *Lines() const { return m_lines; }

protected:
    void Attach(reports::TfwQueryPageReport &report, const TfwContext &context);
    // The line of the keys (absent: skipped), its deposit (which must
    // exist), then product, customer and consignee as found.
    void LoadLine(const QVariant &keys, bool &skip);

    TfwConnection *m_connection = nullptr;
    TdcDepositoAlmacenCab *m_header = nullptr;
    TdcDepositoAlmacenLin *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcProveedores *m_suppliers = nullptr;
};

namespace kvPR601E {
// "Etiquetas Despositos": a label per unit of every line chosen.
class TqrLiniaEtiquetas final : public reports::TfwQueryLabelPageReport, public TqrDepositLinePrint {
    Q_OBJECT
public:
    explicit TqrLiniaEtiquetas(const TfwContext &context, QObject *owner = nullptr);

protected:
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
};
} // namespace kvPR601E

namespace kvPR601C {
// "Cartas Despositos": a letter per line, on the printer and in the copies
// of the options (never the print dialog).
class TqrLiniaCartas final : public reports::TfwQueryPageReport, public TqrDepositLinePrint {
    Q_OBJECT
public:
    explicit TqrLiniaCartas(const TfwContext &context, QObject *owner = nullptr);
    // "Copias" as printed: below 1 is 1.
    static int LetterCopies(int copias);

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
};
} // namespace kvPR601C

} // namespace talvo::customs
