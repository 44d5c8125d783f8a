#pragma once

namespace talvo::accounting {

// Everything the ledger hands the program at start: its windows and lookups
// and the company window's steps it owns (a new company's fiscal year).
void RegisterArea();

} // namespace talvo::accounting
