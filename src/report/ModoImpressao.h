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

// The print mode for one report: set while it lives, back to the preview when it goes, whichever way the code that
// asks for the report leaves.
class ModoImpressaoNoEscopo {
public:
    explicit ModoImpressaoNoEscopo(bool pdf) { ModoImpressao::defineExportaPdf(pdf); }
    ~ModoImpressaoNoEscopo() { ModoImpressao::defineExportaPdf(false); }
    ModoImpressaoNoEscopo(const ModoImpressaoNoEscopo&) = delete;
    ModoImpressaoNoEscopo& operator=(const ModoImpressaoNoEscopo&) = delete;
};

} // namespace quintara
