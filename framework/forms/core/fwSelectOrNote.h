#pragma once

#include <QVariant>

// A row looked up for a copy into another company: when it is missing
// there, the copy lists it and goes on, to give up once every code missing
// is known.
namespace talvo {

class TfwDataComponent;
class TfwIncidenceCollection;

// Selects the row of `key` in `company`; when there is none its not-found
// error goes into `incidences` as an error and the result is false.
bool SelectInCompanyOrNote(TfwDataComponent &dc, int company, const QVariant &key, TfwIncidenceCollection &incidences);

} // namespace talvo
