// The selector kind: a row of exclusive choices, one per item, its value the
// chosen item's value. The labels take the text colour (680) over the panel;
// the body colour (1000) fills the choice marks, whose dot takes the colour
// that stands out on it.
#include "platform/ui/json_keys.h"
#include "platform/ui/ui_core.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

namespace r6tui {

namespace {

// Each item is a radio button whose button-group id is its index. This lets ids 0..n-1 index
// values_ directly, and the checked button's id leads straight to the control's value.
class SelectorControl : public ItemValueControl {
public:
    using ItemValueControl::ItemValueControl;
    void create(QWidget *parent) override {
        row_ = new QWidget(parent);
        layout_ = new QHBoxLayout(row_);
        layout_->setContentsMargins(2, 0, 2, 0);
        layout_->setSpacing(10);
        layout_->addStretch(1);
        group_ = new QButtonGroup(row_);
        group_->setExclusive(true);
        // Only user clicks reach commit. choose blocks the group's signals, so values set from
        // code or at load commit nothing.
        QObject::connect(group_, &QButtonGroup::idClicked, [this](int) { commit(); });
        setBody(row_);
    }
    QStringList ownKeys() const override { return {QStringLiteral("items")}; }
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        // Items are added in file order. With at least one item the first is chosen. With none,
        // nothing is checked and getInt returns UIE_BadIndex.
        if (!json::optItems(json, ctx, [this](const QString &label, int value) { add(label, value); }))
            return false;
        if (!values_.empty())
            choose(0);
        return true;
    }
    // This is a linear search, so with duplicate values the first match wins: for values {3, 7,
    // 3}, setInt(3) chooses index 0. A value not among the items leaves the current choice
    // unchanged.
    int setInt(int v) override {
        for (size_t i = 0; i < values_.size(); ++i)
            if (values_[i] == v) {
                choose(static_cast<int>(i));
                return UIE_NoError;
            }
        return UIE_BadValue;
    }
    int getInt(int *v) const override {
        // checkedId is -1 while no button is checked, as with an empty item list.
        const int i = group_->checkedId();
        if (i < 0)
            return UIE_BadIndex;
        *v = values_[static_cast<size_t>(i)];
        return UIE_NoError;
    }
    int itemCount(int *count) const override {
        *count = static_cast<int>(values_.size());
        return UIE_NoError;
    }
    int itemAt(int index, QString *label, int *value) const override {
        if (index < 0 || index >= static_cast<int>(values_.size()))
            return UIE_BadIndex;
        *label = plainCaption(group_->button(index)->text());
        *value = values_[static_cast<size_t>(index)];
        return UIE_NoError;
    }

protected:
    // The background colour is kept for the choice marks instead of filling the row. applyColours
    // ignores it while it is negative or transparent.
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }
    void applyColours() override {
        QPalette pal = row_->palette();
        const QColor text = toQColor(textColour_);
        setTextRole(pal, QPalette::WindowText, text);
        setTextRole(pal, QPalette::ButtonText, text);
        if (bodyColour_ >= 0 && !isTransparent(bodyColour_)) {
            const QColor mark = toQColor(bodyColour_);
            pal.setColor(QPalette::Base, mark);
            pal.setColor(QPalette::Button, mark);
            // The dot is black on a light mark (lightness above 128) and white otherwise: a white
            // body, lightness 255, gets a black dot.
            setTextRole(pal, QPalette::Text, mark.lightness() > 128 ? Qt::black : Qt::white);
        }
        for (QAbstractButton *b : group_->buttons())
            b->setPalette(pal);
        row_->setPalette(pal);
        row_->update();
    }

private:
    void add(const QString &label, int value) {
        auto *b = new QRadioButton(buttonCaption(label), row_);
        b->setAutoFillBackground(false);
        group_->addButton(b, static_cast<int>(values_.size()));
        // Inserting at count minus one keeps the stretch added in create as the last layout item.
        // The buttons therefore stay packed at the left, in item order.
        layout_->insertWidget(layout_->count() - 1, b);
        values_.push_back(value);
    }
    void choose(int index) {
        // Both the group and the button are blocked, so a choice made from code emits neither
        // idClicked nor the button's own signals.
        QSignalBlocker block(group_);
        if (QAbstractButton *b = group_->button(index)) {
            QSignalBlocker blockButton(b);
            b->setChecked(true);
        }
    }

    QWidget *row_ = nullptr;
    QHBoxLayout *layout_ = nullptr;
    QButtonGroup *group_ = nullptr;
    std::vector<int> values_;
};

}  // namespace

void registerSelectorKind() { registerKindOf<SelectorControl>("selector"); }

}  // namespace r6tui
