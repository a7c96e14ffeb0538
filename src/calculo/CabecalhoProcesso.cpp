/*
 * Builds the case block that heads the savings and benefit statements and writes it into a report.
 * CabecalhoDoProcesso copies the texts from the current rows of the case table and the preferences
 * table into a plain struct, and PreencheCabecalhoProcesso later writes that struct into the
 * report's named fields with their fixed captions.
 */
#include "calculo/CabecalhoProcesso.h"

#include "db/Dataset.h"
#include "report/Relatorio.h"

namespace quintara {

CabecalhoProcesso CabecalhoDoProcesso(const Dataset* processo, const Dataset* preferencia)
{
    CabecalhoProcesso c;
    // A null table, a closed one or one without rows counts as having no row, so its fields in the
    // struct stay empty strings.
    auto temLinha = [](const Dataset* t) { return t && t->isOpen() && !t->isEmpty(); };
    if (temLinha(processo)) {
        // Each field is read from whichever row is current, so the caller must position the case
        // table on the wanted case first.
        auto campo = [processo](const char* nome) { return processo->asString(QString::fromLatin1(nome)); };
        c.identificacao = campo("Identificacao");
        c.tipoDeAcao = campo("TipoDeAcao");
        c.secretaria = campo("Secretaria");
        c.requerente = campo("Requerente");
        c.advRequerente = campo("AdvRequerente");
        c.requerido = campo("Requerido");
        c.advRequerido = campo("AdvRequerido");
    }
    if (temLinha(preferencia)) {
        c.titulo2 = preferencia->asString(QStringLiteral("Titulo2"));
        c.titulo3 = preferencia->asString(QStringLiteral("Titulo3"));
    }
    return c;
}

void PreencheCabecalhoProcesso(Relatorio& r, const CabecalhoProcesso& c)
{
    r.preenche(QStringLiteral("Titulo2"), c.titulo2);
    r.preenche(QStringLiteral("Titulo3"), c.titulo3);
    // Each label gets its caption even when the value is empty, so a missing case still prints the
    // bare captions.
    r.preenche(QStringLiteral("qrprocesso"), QStringLiteral("Processo..:") + c.identificacao);
    r.preenche(QStringLiteral("qrrequerente"), QStringLiteral("Requerente...: ") + c.requerente);
    r.preenche(QStringLiteral("qracao"), QStringLiteral("Ação......: ") + c.tipoDeAcao);
    r.preenche(QStringLiteral("QRadvrequerente"), QStringLiteral("Adv.do Reqte.: ") + c.advRequerente);
    r.preenche(QStringLiteral("qrsecretaria"), QStringLiteral("Secretaria: ") + c.secretaria);
    r.preenche(QStringLiteral("QRrequerido"), QStringLiteral("Requerido....: ") + c.requerido);
    r.preenche(QStringLiteral("QRadvrequerido"), QStringLiteral("Adv.do Reqdo.: ") + c.advRequerido);
}

} // namespace quintara
