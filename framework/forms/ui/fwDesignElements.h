#pragma once

#include <QString>

// What components of a layout say of themselves to the report holder and the
// designer (both read them through dynamic_cast).

namespace talvo {

namespace dataset {
class DataSet;
}

// A report element that prints from a data set: the designer lists its
// fields and rebinds it by name. The report engine's elements implement it.
class IfwReportDataElement {
public:
    virtual ~IfwReportDataElement() = default;
    virtual dataset::DataSet *ElementDataSet() const = 0;
    virtual void SetElementDataSet(dataset::DataSet *dataSet) = 0;
    // The name of the data set it refers to (as read from a format until bound).
    virtual QString ElementDataSetName() const = 0;
    // A data-aware image: the format then prints pictures from data.
    virtual bool IsDataImage() const { return false; }
    QString RememberedDataSetName;
};

// A container that takes only some classes (a report takes bands, a band
// takes elements): the designer adds and pastes into the innermost one that
// takes the class, and nowhere else within a layout built on one.
class IfwDesignContainer {
public:
    virtual ~IfwDesignContainer() = default;
    virtual bool AcceptsClass(const QString &className) const = 0;
};

} // namespace talvo
