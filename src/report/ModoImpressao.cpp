/*
 * Holds the print mode in one process-wide flag that starts at preview.
 */
#include "ModoImpressao.h"

namespace quintara {

namespace {
bool g_exportaPdf = false;
} // namespace

bool ModoImpressao::exportaPdf() { return g_exportaPdf; }

void ModoImpressao::defineExportaPdf(bool pdf) { g_exportaPdf = pdf; }

} // namespace quintara
