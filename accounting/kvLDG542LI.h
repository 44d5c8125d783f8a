#pragma once

#include "reports/fwQueryReport.h"

// The listing of statement structures: each statement's header and its
// lines with their texts, formulas and print rules.
namespace talvo {

class TdcLDGInformesCab;
class TdcLDGInformesLin;
class TfwConnection;
struct TfwContext;

namespace kvLDG542LI {

class TqrLDGReport final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGInformesCab *Cabecera = nullptr;
    TdcLDGInformesLin *Lineas = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace kvLDG542LI
} // namespace talvo
