#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// The two print windows of a technical-sheet revision over one report: the
// technical sheet and, as its subclass, the commercial sheet, whose formats
// are stored apart (views go by window class). The commercial window is a
// namesake of the quality-instructions section, which is the one registered.
namespace talvo::kvPR051IT {

class TqrReport;

class TkvPR051IT : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterLoadView() override;

private:
    TqrReport *m_report = nullptr;
};

class TkvPR051IC : public TkvPR051IT {
    Q_OBJECT
public:
    using TkvPR051IT::TkvPR051IT;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::kvPR051IT
