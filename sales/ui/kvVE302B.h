#pragma once

#include "sales/ui/SalesPrintOptions.h"

// "Imprimir Albarán": the print options of a delivery note, with its valuation.
namespace talvo::sales {

class TqrAlbaranesVentas;

class TkvVE302B : public TkvSalesPrintOptions {
    Q_OBJECT
public:
    explicit TkvVE302B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302B() override;
    // The note's ValorarAlbaran, shown in "Valorar Albaran".
    void SetValued(bool valued);

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    int PresetCopies() const override;
    void SetPrintCopies(int copies) override;
    // A changed valuation is stored before anything prints.
    void BeforeOutput() override;

private:
    std::unique_ptr<TqrAlbaranesVentas> m_report;
    bool m_valued = true;
};

} // namespace talvo::sales
