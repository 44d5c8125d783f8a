#pragma once

#include "framework/forms/ui/fwModulVinculoJPG.h"

// The four pictures of a technical-sheet revision, files of the revision's
// folder: they follow the editor's current revision and may be deleted only
// while it is in "Edición".
namespace talvo {

class TdcProductosFichaTecnica;
namespace dataset {
class DataSource;
}

class TkvPR051I : public TfwFormVinculoJPG {
    Q_OBJECT
public:
    explicit TkvPR051I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR051I() override;

    TdcProductosFichaTecnica *Sheet() const { return m_sheet; }
    void ShowSheetImage(const QString &code, int revision);
    bool CanDeletePicture() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void sheetChanged();

    TdcProductosFichaTecnica *m_sheet = nullptr;
    dataset::DataSource *m_source = nullptr;
};

class TkvPR051IL : public TkvPR051I {
    Q_OBJECT
public:
    using TkvPR051I::TkvPR051I;

protected:
    void mfOnCreate() override;
};

class TkvPR051IP : public TkvPR051I {
    Q_OBJECT
public:
    using TkvPR051I::TkvPR051I;

protected:
    void mfOnCreate() override;
};

class TkvPR051IIN : public TkvPR051I {
    Q_OBJECT
public:
    using TkvPR051I::TkvPR051I;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
