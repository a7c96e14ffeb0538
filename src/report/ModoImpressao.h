#pragma once

namespace quintara {

// The program's print mode, read by SaidaRelatorio::emite: false opens the preview, true exports a PDF file. A
// calculation window sets it around the report it asks for; the main window puts it back to the preview whenever it
// is activated. It lives as long as the process and is never stored.
class ModoImpressao {
public:
    static bool exportaPdf();
    static void defineExportaPdf(bool pdf);
};

} // namespace quintara
