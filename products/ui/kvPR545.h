#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// The sample control card "Control de Muestras" (TkvPR545), its analysis
// lines (TkvPR545L, embedded by the card's layout or opened alone) and the
// duplication dialog (TkvPR545D); the rules are TSampleCard's and
// TSampleLines'.
namespace talvo {

class TdcAnalisisMuestrasCab;
class TSampleCard;
class TSampleLines;

class TkvPR545 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR545(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR545() override;

    TdcAnalisisMuestrasCab *Sample() const;
    TSampleCard *Card() const { return m_card; }
    void NewSample();
    void Duplicate();
    void Bill();
    void OpenAttachments();
    void PickBatch();
    void OpenOrigin();
    void Find() override;
    void NavigateRecord(int direction) override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;

private:
    void openChild(const QString &className, const QVariant &key);
    // The print window of the class on this sample, in `language`.
    void print(const QString &className, const QString &language, bool labels = false);

    TSampleCard *m_card = nullptr;
    QAction *m_bill = nullptr;
};

class TkvPR545L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR545L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR545L() override;
    TSampleLines *Lines() const { return m_lines; }
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TdcAnalisisMuestrasCab *m_sample = nullptr;
    TSampleLines *m_lines = nullptr;
};

class TkvPR545D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR545D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR545D() override;
    void Execute() override;
    // The copy made by the last Execute; 0 before.
    int CopyNumber() const { return m_copy; }

protected:
    void mfOnCreate() override;

private:
    int m_copy = 0;
};

// The request, package label and certificate of a sample, and its
// container labels.
class TkvPR545S : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

class TkvPR545EB : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

class TkvPR545P : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

class TkvPR545E : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
