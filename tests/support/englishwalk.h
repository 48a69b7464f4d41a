#pragma once

// The English interface's walk: every text a window shows or holds (titles,
// labels, buttons, group boxes, menus and their actions, tool tips, list
// headers and items, and whatever its widgets paint themselves) and every
// message box the fake desktop was asked for, each checked for characters of
// the Japanese scripts. A fixture's names are ASCII, so any such character is
// a text left untranslated.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/fakedesktop.h"

namespace sorvel::testing {

inline bool IsJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) ||  // ideographic space and punctuation
         (c >= 0x3040 && c <= 0x309F) ||  // Hiragana
         (c >= 0x30A0 && c <= 0x30FF) ||  // Katakana
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xFF01 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFF61 && c <= 0xFF9F);    // half-width katakana
}

inline bool HasJapanese(const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    if (IsJapanese(c)) return true;
  }
  return false;
}

// Collects the texts a widget paints: a paint device whose engine keeps the
// text of every text item drawn on it and ignores the rest.
class PaintedTexts : public QPaintDevice {
 public:
  explicit PaintedTexts(QSize size) : m_size(size) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }
  const QStringList& texts() const { return m_engine.texts; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return m_size.width();
      case PdmHeight:
        return m_size.height();
      case PdmWidthMM:
        return m_size.width() * 254 / 960;
      case PdmHeightMM:
        return m_size.height() * 254 / 960;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
  };
  QSize m_size;
  mutable Engine m_engine;
};

class EnglishWalk {
 public:
  // `where` names the window or state; one line per text left in Japanese.
  void text(const QString& where, const QString& text) {
    if (!HasJapanese(text)) return;
    // Each text once, where it was first found.
    if (m_seen.contains(text)) return;
    m_seen.insert(text);
    m_leftovers << where + QStringLiteral(": ") + text;
    m_texts << text;
  }
  void text(const QString& where, const std::string& utf8) {
    text(where, QString::fromStdString(utf8));
  }

  // The action, its tool tip and status tip, and a submenu's actions.
  void action(const QString& where, QAction* action) {
    if (m_actions.contains(action)) return;
    m_actions.insert(action);
    const QString at = where + QStringLiteral(" > ") +
                       (action->menu() != nullptr ? Name(action->menu()) : Name(action));
    text(at, action->text());
    if (action->toolTip() != action->text() && action->toolTip() != Stripped(action->text())) {
      text(at + QStringLiteral(" [tool tip]"), action->toolTip());
    }
    text(at + QStringLiteral(" [status tip]"), action->statusTip());
    if (QMenu* menu = action->menu()) {
      text(at + QStringLiteral(" [menu]"), menu->title());
      for (QAction* item : menu->actions()) this->action(at, item);
    }
  }

  // The window and every widget in it, visible or not, and what it paints now.
  void widget(const QString& where, QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
      const QString at = where + QStringLiteral(" / ") + Name(w);
      if (w->isWindow()) text(at + QStringLiteral(" [title]"), w->windowTitle());
      text(at + QStringLiteral(" [tool tip]"), w->toolTip());
      text(at + QStringLiteral(" [status tip]"), w->statusTip());
      text(at + QStringLiteral(" [what's this]"), w->whatsThis());
      if (auto* label = qobject_cast<QLabel*>(w)) text(at, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text(at, button->text());
      if (auto* group = qobject_cast<QGroupBox*>(w)) text(at, group->title());
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        text(at, line->text());
        text(at + QStringLiteral(" [placeholder]"), line->placeholderText());
      }
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < box->count(); ++i) text(at, box->itemText(i));
      }
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) text(at, tabs->tabText(i));
      }
      if (auto* edit = qobject_cast<QTextEdit*>(w)) text(at, edit->toPlainText());
      if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) text(at, edit->toPlainText());
      if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) text(at, spin->specialValueText());
      if (auto* menu = qobject_cast<QMenu*>(w)) text(at, menu->title());
      if (auto* bar = qobject_cast<QStatusBar*>(w)) text(at, bar->currentMessage());
      if (auto* view = qobject_cast<QAbstractItemView*>(w)) items(at, view);
      for (QAction* a : w->actions()) action(at, a);
    }
    painted(where, root);
  }

  // The texts of every box the desktop was asked for, from the first.
  void messages(const QString& where, const FakeDesktop& desktop) {
    for (const FakeDesktop::Message& m : desktop.messages) {
      text(where + QStringLiteral(" [box title]"), m.title);
      text(where + QStringLiteral(" [box]"), m.text);
    }
    for (const FakeDesktop::Input& input : desktop.inputs) {
      text(where + QStringLiteral(" [input title]"), input.title);
      text(where + QStringLiteral(" [input]"), input.prompt);
    }
    for (const FakeDesktop::Dialog& dialog : desktop.dialogs) {
      text(where + QStringLiteral(" [file dialog]"), dialog.filterOrPrompt);
    }
  }

  const QStringList& leftovers() const { return m_leftovers; }
  // The whole list on the standard error (a failure's message is cut short),
  // and its count.
  QString report() const {
    const QString all = QStringLiteral("%1 texts are still Japanese:\n").arg(m_leftovers.size()) +
                        m_leftovers.join(u'\n');
    std::fprintf(stderr, "%s\n", all.toUtf8().constData());
    return QStringLiteral("%1 texts are still Japanese (listed above)").arg(m_leftovers.size());
  }

 private:
  static QString Name(const QObject* object) {
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
  }
  // The tool tip Qt makes of an action's text when none is set.
  static QString Stripped(QString text) {
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    if (text.endsWith(QChar(0x2026))) text.chop(1);
    return text.trimmed();
  }

  void items(const QString& at, QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) return;
    for (int i = 0; i < model->columnCount(); ++i) {
      text(at + QStringLiteral(" [header]"), model->headerData(i, Qt::Horizontal).toString());
    }
    for (int row = 0; row < model->rowCount() && row < 200; ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        text(at + QStringLiteral(" [item]"), model->data(index).toString());
        text(at + QStringLiteral(" [item tool tip]"),
             model->data(index, Qt::ToolTipRole).toString());
      }
    }
  }

  void painted(const QString& where, QWidget* root) {
    PaintedTexts device(root->size().expandedTo(QSize(1, 1)));
    root->render(&device);
    // Painted text comes in pieces, one per script and line; a piece of a
    // text found already is not told again.
    for (const QString& piece : device.texts()) {
      const QString trimmed = piece.trimmed();
      const bool known = std::any_of(m_texts.begin(), m_texts.end(), [&](const QString& t) {
        return t.contains(trimmed) || QString(t).remove(u'&').contains(trimmed);
      });
      if (!known) text(where + QStringLiteral(" [painted]"), piece);
    }
  }

  QStringList m_leftovers;
  QSet<QString> m_seen;
  QSet<const QAction*> m_actions;
  QStringList m_texts;  // the leftovers' texts themselves
};

}  // namespace sorvel::testing
