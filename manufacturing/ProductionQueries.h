#pragma once

namespace talvo {

class TfwQuery;

// Runs a prepared query again with the parameters just set: requeried when
// it is open, closed and opened again when the server refuses the requery.
void RerunProductionQuery(TfwQuery &query);

} // namespace talvo
