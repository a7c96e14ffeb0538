// Workbooks chosen by the user: .xlsx (zip + XML) and .xls, told apart by their content. The input is read twice:
// as the workbook file itself, and as the XML of the sheet (and shared texts) of an otherwise sound .xlsx, so the
// XML reader and its bounds (depth, elements, text length, cells) are reached without the fuzzer having to build a
// zip first. A sheet that comes back past the bounds is a finding.
#include "FuzzApoio.h"
#include "office/ArquivoZip.h"
#include "office/LeitorPlanilha.h"

#include <cstdlib>

using namespace quintara;

namespace {

void confere(const FolhaPlanilha& f)
{
    qint64 celulas = 0;
    for (const auto& linha : f.celulas)
        celulas += linha.size();
    if (celulas > LeitorPlanilha::LimiteCelulasFolha || f.celulas.size() > LeitorPlanilha::LimiteLinhasFolha)
        std::abort();
    (void)f.celula(f.primeiraLinha(), f.primeiraColuna());
}

void le(const QString& arquivo, int folha)
{
    QString erro;
    OpcoesLeitura opcoes;
    opcoes.folha = folha;
    if (auto leitor = LeitorPlanilha::abre(arquivo, &erro, opcoes)) {
        const int folhas = static_cast<int>(leitor->nomesFolhas().size());
        for (int i = 0; i < folhas && i < 8; ++i)
            if (auto f = leitor->leFolha(i, &erro))
                confere(*f);
    }
}

// A package whose sheet part, and shared texts, are the input.
QString pacoteComFolha(const QByteArray& xml)
{
    const QString ns = QStringLiteral("xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
    const QList<std::pair<QString, QByteArray>> partes = {
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook %1><sheets><sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
             .arg(ns)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), xml},
        {QStringLiteral("xl/sharedStrings.xml"), xml},
    };
    QList<ArquivoZip::Item> itens;
    for (const auto& [nome, conteudo] : partes) {
        const QString caminho = fuzzapoio::pasta().filePath(QString(nome).replace(QLatin1Char('/'), QLatin1Char('_')));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(conteudo);
        itens.append({caminho, nome});
    }
    const QString pacote = fuzzapoio::pasta().filePath(QStringLiteral("folha.xlsx"));
    ArquivoZip::compacta(pacote, itens);
    return pacote;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    fuzzapoio::iniciaQt();
    le(fuzzapoio::gravaArquivo(QStringLiteral("entrada.planilha"), dados, tamanho), tamanho > 0 ? dados[0] % 4 : 0);
    if (tamanho > 0 && dados[0] == '<')
        le(pacoteComFolha(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho))), 0);
    return 0;
}
