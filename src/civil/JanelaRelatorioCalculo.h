#pragma once
// What the civil reports and the quick calculation's reports share: the state of one run, the engine run itself, the
// empty frame when the data cannot be read, and the output.

#include <QString>
#include <memory>

#include "civil/CivilEngine.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"
#include "report/SaidaRelatorio.h"

namespace quintara {

class JanelaRelatorioCalculoCivil : public JanelaRelatorio {
    Q_OBJECT
public:
    TipoRelatorioCivil tipo() const { return m_tipo; }
    // A report was put out (preview shown or file written; a cancelled save dialog also counts as put out).
    bool emitido() const { return m_emitido; }
    // The run the report printed (its totals are those printed).
    const ResultadoCalculoCivil& resultado() const { return m_resultado; }
    const Relatorio& relatorio() const { return m_relatorio; }
    // The PDF file written ("" for the preview or when nothing was written).
    const QString& arquivoPdf() const { return m_arquivo; }

protected:
    JanelaRelatorioCalculoCivil(const QString& titulo, TipoRelatorioCivil tipo, QWidget* pai);

    // How one family of reports is framed and composed.
    struct Composicao {
        Relatorio (*moldura)(TipoRelatorioCivil tipo);
        Relatorio (*monta)(TipoRelatorioCivil tipo, const FonteRelatorioCivil& fonte,
                           const CabecalhoRelatorioCivil& cabecalho);
        bool rapido = false;   // FonteRelatorioCivil::rapido
    };

    // Data read (lidos): runs the engine and composes the report; when the run stops, the engine's messages and no
    // report. Data not read: the message, then the frame with no entries. Either way the report is put out.
    void calculaEEmite(bool lidos, const QString& mensagemLeitura, const CabecalhoRelatorioCivil& cab,
                       const EntradaCalculoCivil& entrada, std::shared_ptr<const DadosCalculoCivil> dados,
                       const TextosRelatorioCivil& textos, const Composicao& composicao, const OpcoesPdf& opcoes);

private:
    TipoRelatorioCivil m_tipo;
    // What the run read and printed: a long statement's text is made from them while its pages are painted (and
    // again whenever the report is read), so they live as long as the report.
    EntradaCalculoCivil m_entrada;
    TextosRelatorioCivil m_textos;
    std::shared_ptr<const DadosCalculoCivil> m_dados;
    ResultadoCalculoCivil m_resultado;
    Relatorio m_relatorio;
    QString m_arquivo;
    bool m_emitido = false;
};

// Creates the report window of the kind, which does the work, shows it for an instant, hides and frees it. Returns the
// PDF file written ("" otherwise).
template <class Resumo, class Demonstrativo, class Pedido>
QString AbreRelatorioCalculo(TipoRelatorioCivil tipo, const Pedido& pedido, QWidget* pai)
{
    std::unique_ptr<JanelaRelatorioCalculoCivil> janela;
    if (tipo == TipoRelatorioCivil::Resumo)
        janela = std::make_unique<Resumo>(pedido, pai);
    else
        janela = std::make_unique<Demonstrativo>(pedido, pai);
    janela->show();
    janela->hide();
    return janela->arquivoPdf();
}

} // namespace quintara
