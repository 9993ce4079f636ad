#pragma once
// A generation window whose controls are bound to its engine's conditions. Each
// builder below makes its group and registers a binding (slot, read, write); the
// conditions as the controls hold them, setting the controls from conditions,
// "清除所有条件", a loaded scheme and the tolerance row are loops over them here,
// with the engine's own rules reached through the few hooks a window fills in.

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme.h"
#include "gui/generation/generation_window.h"
#include "gui/widgets/base_set_field.h"

#include <QJsonObject>
#include <QLineEdit>
#include <bitset>
#include <functional>
#include <vector>

template <typename C>
class BoundWindow : public GenerationWindow
{
public:
    using Conditions = C;

    // The controls as they hold the conditions now.
    C CurrentConditions() const
    {
        C c;
        for (const Binding &b : m_bindings)
            b.read(c);
        c.newJiangHao = m_newJiangHao;
        c.toleranceTicked = tickedTolerance();
        if constexpr (requires { c.toleranceShown; })
            c.toleranceShown = shownTolerance();
        takeRecord(c);
        return c;
    }

    void RefreshRongCuo() override
    {
        hideCheckResult();
        showToleranceFor(inForceCount(CurrentConditions()));
    }

protected:
    using GenerationWindow::GenerationWindow;

    struct Binding
    {
        int slot;
        std::function<void(C &)> read;
        std::function<void(const C &)> write;
    };

    // ---- the engine's rules ----
    // The window's engine, made on first use from the window's scheme key.
    Generation::EngineOf<C> &engine() const
    {
        if (!m_engine)
            m_engine = Generation::MakeEngine(m_spec.window);
        return *Generation::ConditionsOf<C>(*m_engine);
    }
    int inForceCount(const C &c) const
    {
        engine().Values() = c;
        return static_cast<int>(engine().InForce().count());
    }
    // The conditions as a scheme object (without "window" and the history keys).
    QJsonObject toScheme(const C &c) const
    {
        engine().Values() = c;
        engine().SetHistory({});
        return engine().Save();
    }
    // The engine's clearing of every condition (the record's lists with them).
    virtual void clearAll(C &c) = 0;
    // The lists the window keeps in its record, into the conditions.
    virtual void takeRecord(C &) const {}
    // A loaded scheme's picked texts and lists into the record, so the pickers open on them.
    virtual void takeScheme(const C &) {}

    // ---- the loops ----
    void applyConditions(const C &c)
    {
        quietly([&] { writeAll(c); });
    }
    void clearAllConditions() override
    {
        C c = CurrentConditions();
        clearAll(c);
        applyConditions(c);
    }
    QJsonObject schemeObject() const override { return toScheme(CurrentConditions()); }
    void showScheme(const Generation::Engine &loaded) override
    {
        m_engine = loaded.Clone();
        const C c = engine().Values();
        // The window keeps its own newest draw.
        takeScheme(c);
        quietly([&] {
            writeAll(c);
            setTolerance(c.toleranceTicked);
        });
        takeHistoryFill(engine().History());
    }

    // ---- bindings ----
    void bind(int slot, std::function<void(C &)> read, std::function<void(const C &)> write)
    {
        m_bindings.push_back({slot, std::move(read), std::move(write)});
    }
    template <std::size_t N>
    void bind(int slot, ToggleRow *row, std::bitset<N> C::*member, int offset = 0)
    {
        bind(slot, [=](C &c) { readRow(row, c.*member, offset); },
             [=](const C &c) { writeRow(row, c.*member, offset); });
    }
    void bind(int slot, QLineEdit *field, QString C::*member)
    {
        bind(slot, [=](C &c) { c.*member = field->text(); }, [=](const C &c) { field->setText(c.*member); });
    }
    void bind(int slot, BaseSetField *field, QString C::*member)
    {
        bind(slot, [=](C &c) { c.*member = field->edit()->ruleText(); },
             [=](const C &c) { field->setText(c.*member); });
    }

    // ---- the shared groups, bound to the conditions' fields of the same names ----
    QWidget *baseSetGroup(int slot, const QString &name, bool tidy)
    {
        QWidget *w = GenerationWindow::baseSetGroup(slot, name, tidy);
        bind(slot, m_baseSet, &C::baseSet);
        return w;
    }
    QWidget *killPositionGroup(int slot, const QStringList &rowLabels)
    {
        QWidget *w = GenerationWindow::killPositionGroup(slot, rowLabels);
        for (std::size_t p = 0; p < m_killRows.size(); ++p) {
            ToggleRow *row = m_killRows[p];
            bind(slot, [=](C &c) { readRow(row, c.killPosition[p]); },
                 [=](const C &c) { writeRow(row, c.killPosition[p]); });
        }
        return w;
    }
    QWidget *bankerGroup(int slot, int highestHit)
    {
        BankerControls k{};
        QWidget *w = GenerationWindow::bankerGroup(slot, highestHit, k);
        bind(slot, k.digits, &C::bankerDigits);
        bind(slot, k.hits, &C::bankerHits);
        bind(slot, [k](C &c) { c.bankerWeighted = k.weighted->isChecked(); },
             [k](const C &c) { k.weighted->setChecked(c.bankerWeighted); });
        return w;
    }
    QWidget *bankerGroupsGroup(int slot, const QString &name, const QString &label,
                               const QString &hitSuffix = QStringLiteral("组"))
    {
        BankerGroupControls k{};
        QWidget *w = GenerationWindow::bankerGroupsGroup(slot, name, label, k, hitSuffix);
        bind(slot, k.field, &C::bankerGroups);
        bind(slot, k.hits, &C::bankerGroupHits);
        m_bankerGroupHits = k.hits;
        return w;
    }
    // Toggles in lines for the values from `firstValue` on, the lines continuing each other.
    template <std::size_t N>
    QWidget *toggleGroup(int slot, const QString &caption, const QList<QStringList> &lines, const QString &label,
                         std::bitset<N> C::*member, int firstValue = 0, const QString &clear = {})
    {
        const ToggleGroup g = GenerationWindow::toggleGroup(slot, caption, lines, label, clear);
        int offset = firstValue;
        for (ToggleRow *row : g.rows) {
            bind(slot, row, member, offset);
            offset += row->size();
        }
        return g.widget;
    }
    QWidget *pairGroup(int slot)
    {
        QWidget *w = GenerationWindow::pairGroup(slot);
        bind(slot, m_pairField, &C::pairs);
        return w;
    }
    QWidget *recentNumbersGroup(int slot, const QString &name, const QString &periodsName, int periods, bool sortable,
                                std::optional<SlotRules::Positions> positions = std::nullopt)
    {
        QWidget *w = GenerationWindow::recentNumbersGroup(slot, name, periodsName, periods, sortable, positions);
        bind(slot, m_recent, &C::recentNumbers);
        return w;
    }
    // The star windows' picked slots 杀和值 .. 杀形态 and their two recent lists.
    void addPickedSlots(QVBoxLayout *column, PickedTexts &record, const std::array<QString, 6> &names,
                        const SlotPicker &pick)
    {
        const std::array<QLineEdit *, 6> f = GenerationWindow::addPickedSlots(column, record, names, pick);
        using namespace SlotRules;
        bind(ShaHeZhi, f[0], &C::sums);
        bind(Sha012Lu, f[1], &C::road012);
        bind(ShaDaXiao, f[2], &C::bigSmall);
        bind(ShaJiOu, f[3], &C::oddEven);
        bind(ShaBianZhong, f[4], &C::edgeMiddle);
        bind(ShaXingTai, f[5], &C::shapes);
    }
    void addSignatureSlots(QVBoxLayout *column, const QString &sumName, const QString &diffName, bool numericOnly,
                           const std::function<void(bool)> &select, const std::function<void(bool)> &look,
                           const std::function<void(bool)> &clear)
    {
        GenerationWindow::addSignatureSlots(column, sumName, diffName, numericOnly, select, look, clear);
        bind(SlotRules::ShaRiMaHe, m_sumPeriods, &C::sumPeriods);
        bind(SlotRules::ShaRiMaCha, m_diffPeriods, &C::diffPeriods);
    }

    ToggleRow *m_bankerGroupHits = nullptr;

private:
    void writeAll(const C &c)
    {
        for (const Binding &b : m_bindings)
            b.write(c);
    }

    std::vector<Binding> m_bindings;
    mutable std::unique_ptr<Generation::Engine> m_engine;
};
