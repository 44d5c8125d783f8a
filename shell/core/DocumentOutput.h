#pragma once

// Hands document output (reports) what it reads of the open company and the
// user: the company's certificate and the user's mail program.
namespace talvo {

void InstallDocumentOutputSources();

} // namespace talvo
