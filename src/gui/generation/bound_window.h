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

    // The conditions as the controls hold them now, in the engine, which keeps
    // what no control shows (the recent lists and their ids).
    C CurrentConditions() { return syncConditions(); }
    // The engine's conditions, where the lists no control shows are kept (the
    // program's tests set them here as a list picker would).
    C &EngineConditions() { return engine().Values(); }

    void RefreshRongCuo() override
    {
        hideCheckResult();
        syncConditions();
        showToleranceFor(static_cast<int>(engine().InForce().count()));
    }

protected:
    using GenerationWindow::GenerationWindow;

    struct Binding
    {
        int slot;
        std::function<void(C &)> read;
        std::function<void(const C &)> write;
    };

    // ---- the engine ----
    // The window's engine, made on first use from the window's scheme key. It owns
    // the conditions; the controls are written into it before every question.
    Generation::EngineOf<C> &engine() const
    {
        if (!m_engine)
            m_engine = Generation::MakeEngine(m_spec.window);
        return *Generation::ConditionsOf<C>(*m_engine);
    }
    Generation::Engine &generationEngine() override { return engine(); }
    C &syncConditions()
    {
        C &c = engine().Values();
        for (const Binding &b : m_bindings)
            b.read(c);
        c.newJiangHao = m_newJiangHao;
        c.toleranceTicked = tickedTolerance();
        if constexpr (requires { c.toleranceShown; })
            c.toleranceShown = shownTolerance();
        return c;
    }
    void syncEngine() override { syncConditions(); }

    // ---- the loops ----
    void applyConditions(const C &c)
    {
        quietly([&] { writeAll(c); });
    }
    // "清除所有条件": the engine clears, the controls show what it left.
    void clearAllConditions() override
    {
        syncConditions();
        engine().ClearAll();
        applyConditions(engine().Values());
    }
    QJsonObject schemeObject() override
    {
        syncConditions();
        engine().SetHistory({});
        return engine().Save();
    }
    void showScheme(const Generation::Engine &loaded) override
    {
        m_engine = loaded.Clone();
        const C c = engine().Values();
        quietly([&] {
            writeAll(c);
            setTolerance(c.toleranceTicked);
        });
        takeHistoryFill(engine().History());
    }

    // ---- the star windows' picker records ----
    // A picker's record made from the conditions, so it opens on them.
    template <typename R> R pickerRecord()
    {
        const C &c = syncConditions();
        R r;
        if constexpr (requires { r.HeZhi; }) {
            r.HeZhi = c.sums;
            r.Lu012 = c.road012;
            r.DaXiao = c.bigSmall;
            r.JiOu = c.oddEven;
            r.BianZhong = c.edgeMiddle;
            r.XingTai = c.shapes;
            r.RiMaHeQiShu = static_cast<std::int16_t>(SlotRules::PeriodValue(c.sumPeriods));
            r.RiMaChaQiShu = static_cast<std::int16_t>(SlotRules::PeriodValue(c.diffPeriods));
        }
        r.RiMaHe = c.sumSignatures;
        r.RiMaCha = c.diffSignatures;
        if constexpr (requires { r.RiMaHeID; }) {
            r.RiMaHeID = c.sumIds;
            r.RiMaChaID = c.diffIds;
        }
        return r;
    }
    enum class ListPicker { Sum, Difference, Look };
    // The picker kind of a window's catalogue for a list picker.
    template <typename Kind> static Kind listKind(ListPicker picker)
    {
        return picker == ListPicker::Sum          ? Kind::RiMaHe
               : picker == ListPicker::Difference ? Kind::RiMaCha
                                                  : Kind::LookRiMa;
    }
    // 杀最近二码和 and 杀最近二码差 of the star windows: "选" opens the list picker,
    // "查" the viewer (which may edit the list), "清" empties the list. `open`
    // shows the picker on the record and says whether it was confirmed; a
    // confirmed list goes into the conditions, its count into the period field.
    template <typename R>
    void addListSlots(QVBoxLayout *column, const QString &sumName, const QString &diffName, bool numericOnly,
                      const std::function<bool(ListPicker, R &)> &open)
    {
        addSignatureSlots(
            column, sumName, diffName, numericOnly,
            [this, open](bool difference) {
                R r = pickerRecord<R>();
                if (open(difference ? ListPicker::Difference : ListPicker::Sum, r))
                    takeList(r, difference, true);
            },
            [this, open](bool difference) {
                R r = pickerRecord<R>();
                r.LookKind = difference ? 2 : 1;
                if (open(ListPicker::Look, r))
                    takeList(r, difference, false);
            },
            [this](bool difference) {
                quietly([&] {
                    takeList(R(), difference, true);
                    periodField(difference)->setText(QStringLiteral("0"));
                });
            });
    }
    template <typename R> void takeList(const R &r, bool difference, bool withCount)
    {
        C &c = engine().Values();
        (difference ? c.diffSignatures : c.sumSignatures) = difference ? r.RiMaCha : r.RiMaHe;
        if constexpr (requires { r.RiMaHeID; })
            (difference ? c.diffIds : c.sumIds) = difference ? r.RiMaChaID : r.RiMaHeID;
        if (withCount)
            periodField(difference)->setText(QString::number(difference ? r.RiMaChaQiShu : r.RiMaHeQiShu));
        refresh();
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
    void addPickedSlots(QVBoxLayout *column, const std::array<QString, 6> &names, const SlotPicker &pick)
    {
        const std::array<QLineEdit *, 6> f = GenerationWindow::addPickedSlots(column, names, pick);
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
