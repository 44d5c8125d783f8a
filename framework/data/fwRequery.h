#pragma once

namespace talvo {

class TfwQuery;

// Runs a query object's one prepared statement again: requeried when open,
// else opened; when the server refuses the requery, closed and opened once more.
void RequeryOrReopen(TfwQuery &query);

} // namespace talvo
