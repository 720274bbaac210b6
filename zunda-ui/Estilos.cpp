#include "Estilos.h"

namespace {

// Os modelos citam as cores pelo nome: {destaque}, {moldura} e {branco}. Cor com transparência vai
// em rgba(), com alfa de 0 a 255.
QString preenche(const char *modelo)
{
    return QString::fromUtf8(modelo)
        .replace(QLatin1String("{destaque}"), COR_DESTAQUE)
        .replace(QLatin1String("{moldura}"), COR_MOLDURA)
        .replace(QLatin1String("{branco}"), COR_BRANCO);
}

} // namespace

const QString COR_DESTAQUE = QStringLiteral("71,141,252");
const QString COR_MOLDURA = QStringLiteral("63,84,127");
const QString COR_BRANCO = QStringLiteral("255,255,255");

// Vale para a janela principal e para a janela de progresso: o fundo só nelas, a borda em todo QFrame.
const QString ESTILO_JANELA = preenche(
    "QWidget#mainWindow2, QDialog#dialogProgress { background-color: rgb(247, 239, 224); }\n"
    "QFrame { border: 1px solid rgb({moldura}); }\n");

const QString ESTILO_BOTOES_ABA = preenche(
    "QToolButton { border-radius: 3px; color: white; background-color: rgba(0,0,0,100); font-weight: bold;"
    " font-size: 11px; min-width: 85px; min-height: 55px; }\n"
    "QToolButton:checked { color: white; background-color: rgb({destaque}); font-weight: bold; }\n"
    // Sob o mouse o botão escurece, sem a cor do botão marcado: só um parece escolhido.
    "QToolButton:hover { background-color: rgba(0,0,0,150); border-style: outset; }\n"
    "QToolButton:checked:hover { background-color: rgb({destaque}); }\n"
    "QToolButton:pressed { background-color: rgb({destaque}); border-style: inset; }\n"
    "QToolButton:default { border-color: navy; }\n");

const QString ESTILO_BOTOES_INTERFACE = preenche(
    "QPushButton { border: 1px solid rgb({destaque}); border-radius: 3px; background-color: rgb({branco}); color: rgb({destaque});"
    " font-weight: bold; font-size: 13px; min-width: 80px; }\n"
    "QPushButton:checked { color: white; background-color: rgb({destaque}); font-weight: bold; font-size: 13px; }\n"
    "QPushButton:hover { background-color: rgba(0,0,0,100); color: rgb({branco}); border-style: outset; }\n"
    "QPushButton:pressed { background-color: rgba(0,0,0,60); border-style: inset; }\n"
    "QPushButton:default { border-color: navy; }\n");

const QString ESTILO_PAGINAS = preenche(
    "QRadioButton { color: rgb(0, 0,0); font-weight: bold; font-size: 14px; }\n"
    "QComboBox:selected { background-color: rgba(0,0,0,60); }\n"
    "QComboBox { color: rgb(20, 20, 20); font-weight: bold; font-size: 13px; border: 1px solid rgb({moldura}); }\n"
    "QTextEdit { font-weight: bold; font-size: 12px; border: 1px solid rgb({moldura}); border-radius: 3px; }\n"
    // Sem "color" nos campos de texto: a cor dada pela folha valeria também para o texto de exemplo,
    // que então pareceria digitado. O texto fica na cor da paleta, e o exemplo na cor de exemplo dela.
    "QLineEdit { font-weight: bold; font-size: 13px; border: 1px solid rgb({moldura}); border-radius: 3px; }\n"
    "#stackedWidget { border: 2px solid rgb({moldura}); border-radius: 3px; }\n"
    "QCheckBox { color: rgb({destaque}); font-weight: bold; font-size: 13px; }\n"
    "QPushButton { background-color: rgb({destaque}); color: rgba(254,254,254,254); font-weight: bold; font-size: 13px;"
    " border-radius: 3px; }\n"
    "QPushButton:!enabled { background-color: rgba(0,0,0,20); }\n"
    "QPushButton:hover { background-color: rgba(0,0,0,100); border-style: outset; }\n"
    "QPushButton:pressed { background-color: rgba(0,0,0,60); border-style: inset; }\n"
    "QComboBox QAbstractItemView { selection-background-color: rgba(0,0,0,60); }\n"
    "QGroupBox { color: rgb({destaque}); font-weight: bold; font-size: 13px; border: 1px solid rgb({moldura}); }\n"
    "QLabel { color: rgb(0, 0, 0); font-weight: bold; font-size: 13px; }\n"
    "QGroupBox::title { subcontrol-origin: margin; border-top-left-radius: 3px; border-top-right-radius: 3px;"
    " border: 1px solid #0b477b; border-bottom: none; background-color: rgb({moldura}); padding: 2 2px; color: white; }\n");

const QString ESTILO_PAGINAS_REDE = preenche(
    "#stackedWidget_Rede { border: 1px solid rgb({moldura}); border-radius: 3px; }\n");

const QString ESTILO_BARRA_PROGRESSO = preenche(
    "QProgressBar { border: 2px solid rgb({destaque}); border-radius: 5px; text-align: center; }\n"
    "QProgressBar::chunk { background-color: rgb({destaque}); width: 10px; }\n");

const QString ESTILO_CABECALHO_TABELA = preenche(
    "QTableView, QHeaderView::section { color: rgb(20, 20, 20); font-weight: bold; font-size: 13px; }\n");
