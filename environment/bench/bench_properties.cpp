// Prints how long the properties window takes to show a selection: one control with 60
// properties (from selecting it to the grid painted), and 200 controls selected at once
// (to their common properties shown). Beside each: its peer, a system list view filled
// with the same rows and painted, from the same starting point.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "components/FormSurface.h"
#include "properties/frmPropertiesEx.h"

namespace {

// Answers every host call with nothing or a fixed value, so the properties window can run with no
// environment around it: add-in events answer "0", object lookups give empty pointers, settings
// read "0", and every surface counts as active.
class QuietHost final : public PropertiesHost {
public:
    ComVariant AddInEvent(long, const ComVariant&, const ComVariant&, const ComVariant&) override {
        return ComVariant::Text(L"0");
    }
    QuilComPtr<IDispatch> PropertySetObject(FormSurface&, const corvane::PropertySet&) override { return {}; }
    QuilComPtr<IDispatch> ValueListObject(ValueListEditor&) override { return {}; }
    std::wstring FormClassName(FormSurface&) override { return L""; }
    QuilComPtr<IDispatch> ClassObject(const std::wstring&) override { return {}; }
    void ViewEvent(const std::wstring&, const std::wstring&) override {}
    void ControlHelp(FormSurface&, const corvane::PropertySet&, const std::string&) override {}
    std::wstring Setting(const std::wstring&) override { return L"0"; }
    void SetStatusText(const std::wstring&) override {}
    bool IsActiveSurface(FormSurface&) override { return true; }
    HWND TabPage() override { return nullptr; }
    void ShowTabPage() override {}
    void WindowShown(bool) override {}
};

// Gives milliseconds from the performance counter. Only differences between two calls mean
// anything. The frequency is read once, by the static's initializer on the first call.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Dispatches every message already queued and returns as soon as the queue is empty, without
// waiting. Paints and timers that are due get handled before the next measurement starts.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct Figures {
    double median = 0, best = 0;
};

// Calls run(i) for i = 0 to runs-1 and times each call. The median is the element at size/2 after
// sorting, so 40 runs give index 20 and 10 runs give index 5. Best is the smallest. Runs must be
// at least 1, because the result indexes the sorted times.
Figures Measure(int runs, const std::function<void(int)>& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        run(i);
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return Figures{times[times.size() / 2], times.front()};
}

// The label is left-aligned in 58 columns, so the figures of every row line up.
void Print(const char* what, const Figures& figures, const char* goal) {
    std::printf("%-58s median %7.2f ms  best %7.2f ms  %s\n", what, figures.median, figures.best, goal);
}

// The peer: a report list view given the same rows, then painted.
Figures ListViewPeer(HWND parent, const std::vector<std::pair<std::wstring, std::wstring>>& rows, int runs) {
    // A report view with no header, 260 by 560 pixels, placed as a child of the given parent.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 0, 0,
                                260, 560, parent, nullptr, nullptr, nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The same width of 120 pixels is used for both columns.
    column.cx = 120;
    ListView_InsertColumn(list, 0, &column);
    ListView_InsertColumn(list, 1, &column);
    // Each run turns redraw off, empties the list, inserts every row with its two texts, then
    // turns redraw back on and repaints. Filling, painting and clearing the previous run's rows
    // all fall inside the timed span.
    const Figures figures = Measure(runs, [&](int) {
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        ListView_DeleteAllItems(list);
        for (size_t i = 0; i < rows.size(); ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<LPWSTR>(rows[i].first.c_str());
            ListView_InsertItem(list, &item);
            ListView_SetItemText(list, static_cast<int>(i), 1, const_cast<LPWSTR>(rows[i].second.c_str()));
        }
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        // RDW_UPDATENOW paints before the call returns, so the paint is part of the measured time.
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    // The view is destroyed, so the next peer starts from a new, empty list.
    DestroyWindow(list);
    return figures;
}

}  // namespace

int main() {
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    // The frame and the area need no behaviour of their own, so the default procedure serves both.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BenchFrame";
    RegisterClassW(&windowClass);
    // A 1100 by 700 popup at the screen origin. The 280-pixel area on its left holds the
    // properties window, and the form surface sits to the right of it, from x 290 to 1090.
    HWND frame = CreateWindowExW(0, L"BenchFrame", L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1100, 700,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND area = CreateWindowExW(0, L"BenchFrame", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 280, 700, frame,
                                nullptr, nullptr, nullptr);
    if (!frame || !area) {
        std::printf("no display: the benchmark needs one\n");
        return 1;
    }
    QuietHost host;
    frmPropertiesEx properties(host);
    properties.Create(area);
    std::unique_ptr<FormSurface> surface = CreateFormSurface(frame, RECT{290, 0, 1090, 690});
    properties.SetVisible();
    // Handles the messages from creating and showing the windows, so none of them land in the
    // first timed run.
    Pump();

    // Two buttons of 60 properties each (their kind's 21 and user properties), shown in turn.
    std::vector<corvane::PropertySet> wide;
    for (int i = 0; i < 2; ++i) {
        corvane::PropertySet set = *surface->Controls().CreateControl("Control!Button", "", 10, 10 + 40 * i, 90, 35 + 40 * i);
        // User properties are added until the set holds 60, numbered from UserValue0 upward,
        // however many the button kind brings.
        for (int extra = 0; set.PropertyCount() < 60; ++extra)
            set.AddUserProperty("UserValue" + std::to_string(extra), "value " + std::to_string(extra));
        wide.push_back(set);
    }
    // Selects wide[0] and flushes it before the grid's row count is read. This also leaves wide[0]
    // on show, so the first timed run switches to another control.
    std::printf("a control of %d properties; %d rows shown\n", wide[0].PropertyCount(), [&] {
        properties.SelectControl(*surface, wide[0]);
        properties.FlushUpdate();
        return properties.Grid().TotalCount();
    }());
    const Figures one = Measure(40, [&](int i) {
        // (i + 1) % 2 alternates the buttons: i = 0 shows wide[1], i = 1 shows wide[0]. Each run
        // therefore replaces the control on show.
        properties.SelectControl(*surface, wide[static_cast<size_t>((i + 1) % 2)]);
        properties.FlushUpdate();  // the rebuild the 10 ms timer starts, painted
    });
    Print("one control, 60 properties: selected -> grid painted", one, "(goal < 30 ms)");
    const Figures withTimer = Measure(20, [&](int i) {
        properties.SelectControl(*surface, wide[static_cast<size_t>((i + 1) % 2)]);
        // No flush here. The loop waits up to 50 ms for any input, pumps, and stops once the
        // update has happened, so the timer's delay is counted.
        while (properties.UpdatePending()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
    });
    Print("  the same, waiting for the 10 ms timer", withTimer, "");
    const Figures again = Measure(40, [&](int) {
        // The last timer run (i = 19) left wide[0] on show. Only the first of these 40 runs
        // switches controls; the others reselect the control already shown.
        properties.SelectControl(*surface, wide[1]);  // on show already: its values only
        properties.FlushUpdate();
    });
    Print("  the control on show again (values updated in place)", again, "");
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    // Copies the name and value of each property of wide[0] into UTF-16 pairs, the rows the peer
    // list view is given.
    wide[0].EnumerateProperties([&](std::string_view name, std::string_view value) {
        rows.emplace_back(FromUtf8(name), FromUtf8(value));
        return true;
    });
    Print("  peer: a list view given the same 60 rows, painted", ListViewPeer(frame, rows, 40), "");

    // 200 controls of four kinds, all selected at once.
    surface->Controls().SelectAllControls(false);
    const char* kinds[] = {"Control!Button", "Control!Label", "Control!TextBox", "Control!CheckBox"};
    // Together with the two buttons this makes 200 controls. Column i % 10 steps 60 pixels and row
    // i / 10 steps 30 pixels. For example, i = 23 is a check box from (280, 70) to (330, 90).
    for (int i = 0; i < 198; ++i)
        surface->Controls().CreateControl(kinds[i % 4], "", 100 + (i % 10) * 60, 10 + (i / 10) * 30,
                                          150 + (i % 10) * 60, 30 + (i / 10) * 30);
    Pump();
    corvane::FormDocument& document = surface->Document();
    const std::vector<corvane::ControlId> all = document.ControlIds();
    // Each run calls DontSelectControl first and then selects all 200 ids in the document, so
    // every run passes through the same steps from the same state before SelectMany and the flush.
    const Figures many = Measure(10, [&](int) {
        properties.DontSelectControl();
        document.SetSelection(all);
        properties.SelectMany(*surface);
        properties.FlushUpdate();
    });
    std::printf("%zu controls selected; %d common properties shown\n", all.size(), properties.Grid().TotalCount());
    Print("200 controls at once: selected -> common properties shown", many, "(goal < 100 ms)");
    std::vector<std::pair<std::wstring, std::wstring>> commonRows;
    // Grid rows are counted from 1 up to TotalCount inclusive.
    for (int row = 1; row <= properties.Grid().TotalCount(); ++row)
        commonRows.emplace_back(properties.Grid().GetName(row), properties.Grid().GetValue(row));
    Print("  peer: a list view given the same common rows, painted", ListViewPeer(frame, commonRows, 10), "");
    // Builds one property set per control and enumerates the common properties with no window
    // involved. Set beside the figure above, it separates the cost of finding the properties from
    // the cost of showing them.
    const Figures model = Measure(10, [&](int) {
        std::vector<corvane::PropertySet> sets;
        for (const corvane::ControlId id : all) sets.emplace_back(document, id);
        PropertyTarget target(std::move(sets));
        clsEnumerator enumerator;
        target.EnumerateProperties(enumerator);
    });
    Print("  of which finding the common properties (no window)", model, "");

    // The surface goes before the frame it was created in.
    surface.reset();
    DestroyWindow(frame);
    OleUninitialize();
    return 0;
}
