#pragma once

#include <array>

#include "framework/data/fwDataComponent.h"

// A row of generic typed columns that windows bind their own edit fields to
// when what they show or ask belongs to no business table. Not per company,
// not audited; windows append a row and never post it.
namespace talvo {

class TdcLDGTemporal : public TfwDataComponent {
    Q_OBJECT
public:
    static constexpr int ColumnsPerType = 12;

    explicit TdcLDGTemporal(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Contador = nullptr;
    // Index 0 is Texto1, and so on.
    std::array<TfwStringField *, ColumnsPerType> Texto {};
    std::array<TfwIntegerField *, ColumnsPerType> Entero {};
    std::array<TfwBCDField *, ColumnsPerType> Money {};
    std::array<TfwFloatField *, ColumnsPerType> Float {};
    std::array<TfwDateTimeField *, ColumnsPerType> Fecha {};

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
