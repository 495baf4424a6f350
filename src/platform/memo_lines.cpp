#include "platform/memo_lines.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Input = DisplayLinesCache::Input;

// Paragraphs up to this length are laid out whole. Longer ones are laid out a window at a time,
// from a line start on: where a line ends depends only on the text from its start on, and the
// toolkit's layout of a whole paragraph costs time growing with the square of its length and
// memory many times its size.
constexpr qsizetype kWholeParagraph = 2048;
constexpr qsizetype kFirstWindow = 1024;
// The toolkit cuts a run without blanks into shaping pieces of 4096 characters counted from the
// run's start; windows below that shape every run as the whole paragraph does, where the lines
// are short enough to allow it.
constexpr qsizetype kLargestWindow = 4000;
// The last lines of a window may end where they do only because the window ends there.
constexpr qsizetype kUnsureLines = 2;

struct Wrap {
    QFont font;
    QTextOption option;
    qreal lineWidth = 0;
};

// Where the toolkit starts its shaping items in one paragraph, as far as they matter for
// windows: it starts one where the script or the kind of character (tab, object, line
// separator) changes, and after 4096 characters of one kind. A window shapes as the whole
// paragraph does when it starts items at the same places, which its text alone does not give
// for items cut by length or for common characters at its start.
class ItemStarts {
  public:
    ItemStarts(QStringView paragraph, const QTextOption& option)
        : text_(paragraph), spacesApart_(option.flags() & QTextOption::ShowTabsAndSpaces) {
        // Right-to-left text is itemized by levels too; its windows shape on their own.
        for (const QChar ch : paragraph) {
            const QChar::Direction direction = ch.direction();
            if (direction == QChar::DirR || direction == QChar::DirAL ||
                direction == QChar::DirRLE || direction == QChar::DirRLO ||
                direction == QChar::DirRLI) {
                text_ = QStringView();
                break;
            }
        }
    }

    // The item starts in (from, to), ascending; to after from stays ascending over calls.
    std::vector<qsizetype> Between(qsizetype from, qsizetype to) {
        while (scanned_ < std::min(to, text_.size())) {
            Scan();
        }
        std::vector<qsizetype> starts;
        for (const qsizetype start : starts_) {
            if (start > from && start < to) {
                starts.push_back(start);
            }
        }
        // Earlier windows do not come back.
        std::erase_if(starts_, [from](qsizetype start) { return start <= from; });
        return starts;
    }

  private:
    enum class Kind { kPlain, kLineSeparator, kSpace, kTab, kObject };

    Kind KindOf(char16_t ch) const {
        switch (ch) {
            case QChar::LineSeparator:
                return Kind::kLineSeparator;
            case QChar::Tabulation:
                return Kind::kTab;
            case QChar::ObjectReplacementCharacter:
                return Kind::kObject;
            case QChar::Space:
            case QChar::Nbsp:
                return spacesApart_ ? Kind::kSpace : Kind::kPlain;
            default:
                return Kind::kPlain;
        }
    }

    void Scan() {
        const qsizetype i = scanned_;
        char32_t ucs4 = text_.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(ucs4) && i + 1 < text_.size() &&
            text_.at(i + 1).isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(text_.at(i).unicode(), text_.at(i + 1).unicode());
            width = 2;
        }
        scanned_ += width;
        // A script run goes on through common and inherited characters and combining marks;
        // common characters before the first script take that script.
        bool scriptChanges = false;
        const QChar::Script next = QChar::script(ucs4);
        if (next > QChar::Script_Common && next != script_) {
            if (script_ <= QChar::Script_Common) {
                script_ = next;
            } else if (!(QChar::category(ucs4) == QChar::Mark_NonSpacing ||
                         QChar::category(ucs4) == QChar::Mark_SpacingCombining ||
                         QChar::category(ucs4) == QChar::Mark_Enclosing)) {
                script_ = next;
                scriptChanges = true;
            }
        }
        const Kind kind = KindOf(text_.at(i).unicode());
        if (i == 0) {
            itemStart_ = 0;
            itemKind_ = kind;
            return;
        }
        if (!scriptChanges && kind == itemKind_ && kind < Kind::kSpace &&
            i - itemStart_ < kMaxItemLength) {
            return;
        }
        itemStart_ = i;
        itemKind_ = kind;
        starts_.push_back(i);
    }

    static constexpr qsizetype kMaxItemLength = 4096;

    QStringView text_;
    bool spacesApart_;
    qsizetype scanned_ = 0;
    QChar::Script script_ = QChar::Script_Common;
    qsizetype itemStart_ = 0;
    Kind itemKind_ = Kind::kPlain;
    std::vector<qsizetype> starts_;
};

// The lengths of the lines of text laid out as one paragraph, with shaping items also starting
// at itemStarts (ascending, inside text).
std::vector<qsizetype> LineLengths(QStringView text, const Wrap& wrap, const QTextOption& option,
                                   const std::vector<qsizetype>& itemStarts = {}) {
    std::vector<qsizetype> lengths;
    QTextLayout layout(text.toString(), wrap.font);
    layout.setTextOption(option);
    if (!itemStarts.empty()) {
        // Format ranges without properties change nothing but where items start.
        QList<QTextLayout::FormatRange> ranges;
        qsizetype start = 0;
        for (const qsizetype next : itemStarts) {
            ranges.append(QTextLayout::FormatRange{int(start), int(next - start), {}});
            start = next;
        }
        ranges.append(QTextLayout::FormatRange{int(start), int(text.size() - start), {}});
        layout.setFormats(ranges);
    }
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(wrap.lineWidth);
        lengths.push_back(line.textLength());
    }
    layout.endLayout();
    return lengths;
}

// The option of a long paragraph's windows: each takes the direction the whole paragraph has.
QTextOption WindowOption(QStringView paragraph, const Wrap& wrap) {
    QTextOption option = wrap.option;
    if (option.textDirection() == Qt::LayoutDirectionAuto) {
        option.setTextDirection(paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    }
    return option;
}

// Calls take(start, length) for each line of paragraph from the line start from on, until it
// returns false. Calls that go on along one paragraph may share its item starts (made with the
// paragraph's option, see WindowOption), so that the paragraph is not scanned again from its
// start.
void ForEachLine(QStringView paragraph, qsizetype from, const Wrap& wrap,
                 const std::function<bool(qsizetype, qsizetype)>& take,
                 ItemStarts* sharedItems = nullptr) {
    QTextOption option = wrap.option;
    if (from == 0 && paragraph.size() <= kWholeParagraph) {
        for (const qsizetype length : LineLengths(paragraph, wrap, option)) {
            if (!take(from, length)) {
                return;
            }
            from += length;
        }
        return;
    }
    option = WindowOption(paragraph, wrap);
    std::optional<ItemStarts> ownItems;
    if (sharedItems == nullptr) {
        ownItems.emplace(paragraph, option);
    }
    ItemStarts& items = sharedItems != nullptr ? *sharedItems : *ownItems;
    qsizetype window = kFirstWindow;
    while (from < paragraph.size()) {
        const qsizetype end = std::min(paragraph.size(), from + window);
        std::vector<qsizetype> starts = items.Between(from, end);
        for (qsizetype& start : starts) {
            start -= from;
        }
        const std::vector<qsizetype> lengths =
            LineLengths(paragraph.sliced(from, end - from), wrap, option, starts);
        const bool last = end == paragraph.size();
        if (!last && qsizetype(lengths.size()) <= kUnsureLines) {
            window *= 2;
            continue;
        }
        const qsizetype sure =
            last ? qsizetype(lengths.size()) : qsizetype(lengths.size()) - kUnsureLines;
        qsizetype longest = 0;
        for (qsizetype i = 0; i < sure; ++i) {
            if (!take(from, lengths[i])) {
                return;
            }
            from += lengths[i];
            longest = std::max(longest, lengths[i]);
        }
        if (last) {
            return;
        }
        window = std::max({kFirstWindow, std::min(kLargestWindow, 16 * longest), 4 * longest});
    }
}

// The paragraphs a QTextDocument makes of a plain text, as (start, length).
std::vector<std::pair<qsizetype, qsizetype>> Paragraphs(const QString& text) {
    std::vector<std::pair<qsizetype, qsizetype>> paragraphs;
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = chars[i];
        // Nearly every character ends no paragraph: one comparison tells most of them.
        if (ch > u'\r' && ch != QChar::ParagraphSeparator) {
            continue;
        }
        if (ch == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
            paragraphs.emplace_back(start, i - start);
            start = ++i + 1;
        } else if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator) {
            paragraphs.emplace_back(start, i - start);
            start = i + 1;
        }
    }
    paragraphs.emplace_back(start, text.size() - start);
    return paragraphs;
}

Wrap WrapOf(const Input& in) {
    // The lines are as wide as the viewport less the document margin on both sides.
    qreal lineWidth = in.width > 0 ? qreal(in.width) : qreal(INT_MAX);
    lineWidth -= 2 * in.margin;
    if (in.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
        lineWidth -= QFontMetrics(in.font).horizontalAdvance(QChar(0x21B5));
    }
    return Wrap{in.font, in.option, lineWidth};
}

std::function<bool()>& PauseHook() {
    static std::function<bool()> hook;
    return hook;
}

// Asks the pause hook, a few times a second, whether a long layout goes on.
class Pacer {
  public:
    // Off the window's thread the hook is never asked: only stop, set from there, ends the
    // layout.
    explicit Pacer(const std::atomic<bool>* stop = nullptr) : stop_(stop) { sinceAsked_.start(); }
    bool GoOn() {
        if (stop_ != nullptr) {
            stopped_ = stopped_ || stop_->load(std::memory_order_relaxed);
            return !stopped_;
        }
        if (stopped_ || !PauseHook() || sinceAsked_.elapsed() < kPauseEveryMs) {
            return !stopped_;
        }
        stopped_ = !PauseHook()();
        sinceAsked_.restart();
        return !stopped_;
    }
    bool stopped() const { return stopped_; }

  private:
    static constexpr qint64 kPauseEveryMs = 50;
    const std::atomic<bool>* stop_;
    QElapsedTimer sinceAsked_;
    bool stopped_ = false;
};

// The lines of one text, as places in it; complete unless a limit or the pause hook ended the
// layout early.
// A line's place in half the room of a DisplayLinesCache::Line: a text of megabytes has
// millions of lines, and no note's text comes near 2^32 characters (LayOut stops before).
struct PackedLine {
    std::uint32_t start = 0;
    std::uint32_t length = 0;

    PackedLine() = default;
    PackedLine(qsizetype at, qsizetype size)
        : start(static_cast<std::uint32_t>(at)), length(static_cast<std::uint32_t>(size)) {}
    operator DisplayLinesCache::Line() const { return {qsizetype(start), qsizetype(length)}; }
};
constexpr qsizetype kMaxLaidOutText = std::numeric_limits<std::uint32_t>::max();

struct Layout {
    // Every paragraph's lines, the empty line after a last line end included. Places, not
    // copies: the lines of a text of megabytes would take twice its bytes again, and more.
    std::vector<PackedLine> lines;
    std::vector<qsizetype> starts;      // each paragraph's start in the text
    std::vector<qsizetype> ends;        // and where its text ends
    std::vector<qsizetype> firstLines;  // and its first line in lines
    bool complete = true;
    bool stopped = false;

    // The display lines: a last empty line is not counted.
    qsizetype DisplayCount() const {
        if (complete && !lines.empty() && lines.back().length == 0) {
            return qsizetype(lines.size()) - 1;
        }
        return qsizetype(lines.size());
    }
    QStringList DisplayLines(const QString& text, qsizetype count = LLONG_MAX) const {
        QStringList shown;
        count = std::min(count, DisplayCount());
        shown.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            shown << QStringView(text).sliced(lines[i].start, lines[i].length).toString();
        }
        return shown;
    }
    qsizetype LinesEnd(std::size_t paragraph) const {
        return paragraph + 1 < firstLines.size() ? firstLines[paragraph + 1]
                                                 : qsizetype(lines.size());
    }
};

// The earlier complete layout of another text in the same font, width and options.
struct Earlier {
    const QString& text;
    const Layout& layout;
};

// How many paragraphs at the start and at the end of text are those of the earlier layout: the
// paragraphs wholly inside the text both share at their start, with the line end after them,
// and those wholly inside the text both share at their end, with the line end before them.
std::pair<std::size_t, std::size_t> KeptParagraphs(const QString& text, std::size_t paragraphs,
                                                   const Earlier& earlier) {
    const QString& old = earlier.text;
    const qsizetype shortest = std::min(old.size(), text.size());
    const qsizetype prefix =
        std::mismatch(old.begin(), old.begin() + shortest, text.begin()).first - old.begin();
    const qsizetype suffix =
        std::mismatch(old.rbegin(), old.rbegin() + (shortest - prefix), text.rbegin()).first -
        old.rbegin();
    const Layout& was = earlier.layout;
    const std::size_t count = std::min(was.starts.size(), paragraphs);
    std::size_t first = 0;
    while (first + 1 < was.starts.size() && first < count && was.ends[first] < prefix) {
        ++first;
    }
    std::size_t last = 0;
    while (first + last < count && was.starts.size() - 1 - last > 0 &&
           was.starts[was.starts.size() - 1 - last] - 1 >= old.size() - suffix) {
        ++last;
    }
    return {first, last};
}

// Runs work(t, wrap, goOn) for each t below count: t = 0 on this thread, whose goOn asks the
// pacer, the others on threads of their own, which stop when it says so. Each thread gets a
// font of its own made here, which ends in that thread. Returns once all have ended, the pacer
// asked meanwhile.
template <typename Work>
void ShareAmongThreads(std::size_t count, const Wrap& wrap, Pacer& pacer, Work&& work) {
    std::vector<Wrap> wraps(count, wrap);
    for (Wrap& own : wraps) {
        own.font = FontForAnotherThread(wrap.font);
    }
    std::atomic<bool> stop = false;
    std::atomic<std::size_t> finished = 0;
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < count; ++t) {
        workers.emplace_back([&, t] {
            const Wrap own = std::exchange(wraps[t], Wrap{});
            const auto goOn = [&stop] { return !stop.load(std::memory_order_relaxed); };
            work(t, own, goOn);
            ++finished;
        });
    }
    const auto goOn = [&] {
        if (!pacer.GoOn()) {
            stop = true;
        }
        return !stop;
    };
    work(std::size_t{0}, wraps[0], goOn);
    while (finished < workers.size()) {
        goOn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// A paragraph this long is laid out by several threads, each from a place of its own.
constexpr qsizetype kParagraphShare = qsizetype(256) * 1024;
constexpr std::size_t kMostLayoutThreads = 8;

// The threads a layout may take: asked of the system once, not at every paragraph.
std::size_t LayoutCores() {
    static const std::size_t cores = std::min<std::size_t>(
        kMostLayoutThreads, std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

std::size_t ParagraphThreads(qsizetype length, qsizetype share) {
    return std::min(LayoutCores(), std::size_t(length / share));
}

// The lines of a long paragraph laid out side by side: each thread from a place of its own, as
// if a line started there. Where a line ends depends only on the text from its start on, so once
// the lines laid out from the true start reach a line start of the next part, that part's lines
// from there are the true ones; until they do, the true lines are laid out on from where they
// are (text without a blank may never meet: then the part is laid out again).
std::vector<PackedLine> ParagraphLinesInThreads(QStringView paragraph, const Wrap& wrap,
                                                std::size_t threads, Pacer& pacer) {
    using Line = PackedLine;
    const qsizetype length = paragraph.size();
    std::vector<qsizetype> from(threads + 1, length);
    for (std::size_t t = 0; t < threads; ++t) {
        from[t] = length / qsizetype(threads) * qsizetype(t);
    }
    // Each part: the lines from its place until one reaches the next part's.
    std::vector<std::vector<Line>> parts(threads);
    ShareAmongThreads(threads, wrap, pacer, [&](std::size_t t, const Wrap& own, auto& goOn) {
        ForEachLine(paragraph, from[t], own, [&](qsizetype at, qsizetype size) {
            parts[t].push_back({at, size});
            return at + size < from[t + 1] && goOn();
        });
    });
    std::vector<Line> lines = std::move(parts[0]);
    const QTextOption option = WindowOption(paragraph, wrap);
    ItemStarts items(paragraph, option);
    const auto next = [&lines] {
        return lines.empty() ? 0 : lines.back().start + lines.back().length;
    };
    for (std::size_t t = 1; t < threads && next() < length && !pacer.stopped(); ++t) {
        const std::vector<Line>& part = parts[t];
        const auto startingAt = [&part](qsizetype at) {
            const auto found = std::lower_bound(
                part.begin(), part.end(), at,
                [](const Line& line, qsizetype place) { return line.start < place; });
            return found != part.end() && found->start == at ? found : part.end();
        };
        auto joined = startingAt(next());
        if (joined == part.end() && next() < from[t + 1]) {
            ForEachLine(
                paragraph, next(), wrap,
                [&](qsizetype at, qsizetype size) {
                    lines.push_back({at, size});
                    joined = startingAt(at + size);
                    return joined == part.end() && at + size < from[t + 1] && pacer.GoOn();
                },
                &items);
        }
        lines.insert(lines.end(), joined, part.end());
    }
    return lines;
}

// Appends the lines of paragraph (at start in the text) to layout, at most limit lines in all;
// with a pacer to share a long one among threads.
template <typename GoOn>
void AddParagraph(Layout& layout, const QString& text, qsizetype start, qsizetype length,
                  const Wrap& wrap, qsizetype limit, GoOn& goOn, Pacer* sharing, qsizetype share) {
    if (length == 0) {
        layout.lines.push_back({start, 0});
        return;
    }
    const QStringView paragraph = QStringView(text).sliced(start, length);
    if (const std::size_t threads = ParagraphThreads(length, share);
        sharing != nullptr && limit == LLONG_MAX && threads > 1) {
        for (const PackedLine line : ParagraphLinesInThreads(paragraph, wrap, threads, *sharing)) {
            layout.lines.push_back({start + qsizetype(line.start), line.length});
        }
        return;
    }
    ForEachLine(paragraph, 0, wrap, [&](qsizetype from, qsizetype size) {
        layout.lines.push_back({start + from, size});
        return qsizetype(layout.lines.size()) < limit && goOn();
    });
}

using ParagraphList = std::vector<std::pair<qsizetype, qsizetype>>;

// The paragraphs whose lines an earlier layout gives: the first and the last ones.
struct KeptLines {
    const Earlier* earlier = nullptr;
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t paragraphs = 0;

    bool Keeps(std::size_t i) const { return i < first || i >= paragraphs - last; }
    // Appends paragraph i's earlier lines, moved to its start.
    void AppendLinesOf(Layout& layout, std::size_t i, qsizetype start) const {
        const Layout& was = earlier->layout;
        const std::size_t at = i < first ? i : i + was.starts.size() - paragraphs;
        const qsizetype shift = start - was.starts[at];
        for (qsizetype line = was.firstLines[at]; line < was.LinesEnd(at); ++line) {
            layout.lines.push_back({qsizetype(was.lines[line].start) + shift, was.lines[line].length});
        }
    }
};

// Lays out paragraphs [begin, end) into layout, as long as goOn() and limit allow.
template <typename GoOn>
void LayOutParagraphs(Layout& layout, const QString& text, const ParagraphList& paragraphs,
                      std::size_t begin, std::size_t end, const KeptLines& kept, const Wrap& wrap,
                      qsizetype limit, GoOn& goOn, Pacer* sharing = nullptr,
                      qsizetype share = kParagraphShare) {
    for (std::size_t i = begin; i < end; ++i) {
        if (qsizetype(layout.lines.size()) >= limit || !goOn()) {
            layout.complete = false;
            return;
        }
        const auto [start, length] = paragraphs[i];
        layout.starts.push_back(start);
        layout.ends.push_back(start + length);
        layout.firstLines.push_back(qsizetype(layout.lines.size()));
        if (kept.Keeps(i)) {
            kept.AppendLinesOf(layout, i, start);
        } else {
            AddParagraph(layout, text, start, length, wrap, limit, goOn, sharing, share);
        }
    }
}

// A whole layout of a large text is shared among threads, each with a font of its own: the
// toolkit lays out some megabytes a second, and each paragraph on its own. Each thread's font
// loads tables of its own for the time of the layout (about 100 MB more for 8 threads at most).
constexpr qsizetype kCharactersPerThread = qsizetype(256) * 1024;
// A layout nobody waits for yet (laid out ahead) takes a thread for about every second of work
// instead: a text of some megabytes would otherwise cost more in fonts than its lines.
constexpr qsizetype kCharactersPerThreadAhead = qsizetype(4) << 20;

std::size_t LayoutThreads(qsizetype characters, std::size_t paragraphs, qsizetype share) {
    return std::min({LayoutCores(), paragraphs / 64 + 1, std::size_t(characters / share) + 1});
}

// The paragraphs [begin, end) of every thread, about as many characters each.
std::vector<std::pair<std::size_t, std::size_t>> Shares(const ParagraphList& paragraphs,
                                                        std::size_t threads) {
    std::vector<std::pair<std::size_t, std::size_t>> shares;
    const qsizetype total = paragraphs.back().first + paragraphs.back().second;
    std::size_t begin = 0;
    for (std::size_t t = 1; t <= threads; ++t) {
        std::size_t end = begin;
        const qsizetype until = total / qsizetype(threads) * qsizetype(t);
        while (end < paragraphs.size() && (t == threads || paragraphs[end].first < until)) {
            ++end;
        }
        shares.emplace_back(begin, end);
        begin = end;
    }
    return shares;
}

// The window's thread takes the first share and asks the pacer; the others stop when it does.
Layout LayOutInThreads(const QString& text, const ParagraphList& paragraphs, const KeptLines& kept,
                       const Wrap& wrap, std::size_t threads, Pacer& pacer) {
    const auto shares = Shares(paragraphs, threads);
    std::vector<Layout> parts(shares.size());
    ShareAmongThreads(shares.size(), wrap, pacer, [&](std::size_t t, const Wrap& own, auto& goOn) {
        LayOutParagraphs(parts[t], text, paragraphs, shares[t].first, shares[t].second, kept, own,
                         LLONG_MAX, goOn);
    });
    Layout layout = std::move(parts[0]);
    std::size_t lines = 0;
    std::size_t paragraphCount = 0;
    for (const Layout& part : parts) {
        lines += part.lines.size();
        paragraphCount += part.starts.size();
    }
    // Joined at their full size at once: a text of megabytes has millions of lines.
    layout.lines.reserve(lines);
    layout.starts.reserve(paragraphCount);
    layout.ends.reserve(paragraphCount);
    layout.firstLines.reserve(paragraphCount);
    for (std::size_t t = 1; t < parts.size() && layout.complete; ++t) {
        const qsizetype offset = qsizetype(layout.lines.size());
        for (const qsizetype first : parts[t].firstLines) {
            layout.firstLines.push_back(first + offset);
        }
        layout.starts.insert(layout.starts.end(), parts[t].starts.begin(), parts[t].starts.end());
        layout.ends.insert(layout.ends.end(), parts[t].ends.begin(), parts[t].ends.end());
        layout.lines.insert(layout.lines.end(), parts[t].lines.begin(), parts[t].lines.end());
        layout.complete = parts[t].complete;
        parts[t] = Layout{};
    }
    return layout;
}

// How a large text is shared among threads of its own: not at all (one of the crew's texts), as
// much as the window's thread waiting for its lines gains, or less while nobody waits yet.
enum class Sharing { kAlone, kWaitedFor, kAhead };

Layout LayOut(const Input& in, qsizetype limit = LLONG_MAX,
              const std::optional<Earlier>& earlier = std::nullopt,
              const std::atomic<bool>* stop = nullptr, Sharing sharing = Sharing::kWaitedFor) {
    Layout layout;
    if (in.text.isEmpty()) {
        return layout;
    }
    if (in.text.size() > kMaxLaidOutText) {
        layout.complete = false;
        layout.stopped = true;
        return layout;
    }
    const Wrap wrap = WrapOf(in);
    Pacer pacer(stop);
    const ParagraphList paragraphs = Paragraphs(in.text);
    KeptLines kept;
    kept.paragraphs = paragraphs.size();
    if (earlier) {
        kept.earlier = &*earlier;
        std::tie(kept.first, kept.last) = KeptParagraphs(in.text, paragraphs.size(), *earlier);
    }
    const bool shared = sharing != Sharing::kAlone;
    const bool ahead = sharing == Sharing::kAhead;
    const std::size_t threads =
        shared ? LayoutThreads(in.text.size(), paragraphs.size(),
                               ahead ? kCharactersPerThreadAhead : kCharactersPerThread)
               : 1;
    if (limit == LLONG_MAX && threads > 1 && kept.first + kept.last == 0) {
        layout = LayOutInThreads(in.text, paragraphs, kept, wrap, threads, pacer);
    } else {
        const auto goOn = [&pacer] { return pacer.GoOn(); };
        LayOutParagraphs(layout, in.text, paragraphs, 0, paragraphs.size(), kept, wrap, limit, goOn,
                         shared ? &pacer : nullptr,
                         ahead ? kCharactersPerThreadAhead : kParagraphShare);
    }
    if (pacer.stopped()) {
        layout.complete = false;
        layout.stopped = true;
    }
    if (qsizetype(layout.lines.size()) > limit) {
        layout.lines.resize(limit);
    }
    // Kept with the note: a text of megabytes has millions of lines, and growth leaves up to as
    // much room again.
    layout.lines.shrink_to_fit();
    layout.starts.shrink_to_fit();
    layout.ends.shrink_to_fit();
    layout.firstLines.shrink_to_fit();
    return layout;
}

bool SameOption(const QTextOption& a, const QTextOption& b) {
    return a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.alignment() == b.alignment() && a.textDirection() == b.textDirection() &&
           a.tabStopDistance() == b.tabStopDistance() && a.tabs() == b.tabs() &&
           a.useDesignMetrics() == b.useDesignMetrics();
}

bool SameWrap(const Input& a, const Input& b) {
    return a.width == b.width && a.margin == b.margin && a.font == b.font &&
           SameOption(a.option, b.option);
}

int ViewportWidth(const QPlainTextEdit& editor) {
    if (!editor.testAttribute(Qt::WA_PendingResizeEvent)) {
        return editor.viewport()->width();
    }
    // Hidden since its last resize: the viewport still has its old size, so work it out as the
    // scroll area will when the resize arrives (the program sets no viewport margins).
    int width = editor.contentsRect().width();
    if (editor.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= editor.verticalScrollBar()->sizeHint().width();
    }
    return width;
}

Input InputOf(const QPlainTextEdit& editor, QString text) {
    const QTextDocument* document = editor.document();
    const int width = editor.lineWrapMode() == QPlainTextEdit::NoWrap ? 0 : ViewportWidth(editor);
    return Input{std::move(text), document->defaultFont(), width, document->defaultTextOption(),
                 document->documentMargin()};
}

Input InputOf(const QPlainTextEdit& editor) {
    return InputOf(editor, editor.toPlainText());
}

// A text compared with itself, as a kept layout's with the editor's held text, costs nothing.
bool SameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

}  // namespace

QStringList DisplayLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return LayOut(Input{text, font, width, option, QTextDocument().documentMargin()})
        .DisplayLines(text);
}

QStringList DisplayLines(const QPlainTextEdit& editor) {
    const Input input = InputOf(editor);
    return LayOut(input).DisplayLines(input.text);
}

QFont FontForAnotherThread(const QFont& font) {
    QFont own = font;
    // A change detaches the private data; the second gives the font back as it was.
    own.setKerning(!font.kerning());
    own.setKerning(font.kerning());
    return own;
}

QString EditorPlainText(QString text) {
    // What a QTextDocument's round trip does, without a document of the text.
    const auto changed = [](QChar ch) {
        switch (ch.unicode()) {
            case u'\r':
            case QChar::Nbsp:
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
            case 0xFDD0:
            case 0xFDD1:
                return true;
            default:
                return false;
        }
    };
    if (std::none_of(text.cbegin(), text.cend(), changed)) {
        return text;
    }
    qsizetype out = 0;
    QChar* chars = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = chars[i];
        if (ch == u'\r' && i + 1 < text.size() && chars[i + 1] == u'\n') {
            continue;  // the LF stands for both
        }
        if (ch == QChar::Nbsp) {
            ch = u' ';
        } else if (changed(ch)) {
            ch = u'\n';
        }
        chars[out++] = ch;
    }
    text.truncate(out);
    return text;
}

bool EditorIsCostly(QStringView text) {
    // The editor takes a text of the first size, or lays out a paragraph of the second, in some
    // tens of milliseconds.
    constexpr qsizetype kLargeText = 256 * 1024;
    constexpr qsizetype kLongParagraph = 64 * 1024;
    if (text.size() > kLargeText) {
        return true;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator) {
            if (i - start > kLongParagraph) {
                return true;
            }
            start = i + 1;
        }
    }
    return text.size() - start > kLongParagraph;
}

void SetLayoutPauseHook(std::function<bool()> hook) {
    PauseHook() = std::move(hook);
}

struct DisplayLinesCache::Placed {
    QString text;
    Layout layout;
};

// The text an editor holds, known without copying it out of its document, until the document
// changes.
struct DisplayLinesCache::Held {
    QPointer<QTextDocument> document;
    QString text;
    std::shared_ptr<bool> changed = std::make_shared<bool>(false);
    QMetaObject::Connection watch;

    Held(QTextDocument* held, QString heldText) : document(held), text(std::move(heldText)) {
        watch = QObject::connect(document, &QTextDocument::contentsChange,
                                 [changed = changed] { *changed = true; });
    }
    ~Held() { QObject::disconnect(watch); }
    bool Holds(const QPlainTextEdit& editor) const {
        return document != nullptr && document == editor.document() && !*changed;
    }
};

namespace {

// A layout started ahead, as its thread and the window's thread share it.
struct AheadLayout {
    std::atomic<bool> stop = false;
    std::atomic<bool> done = false;
    Layout layout;  // once done
};

// The threads kept while an AheadLayoutThreads lives: each lays out one text after another,
// alone, keeping the font engines it loaded (a thread of its own would load them again for
// every text).
class AheadCrew {
  public:
    explicit AheadCrew(std::size_t threads) {
        for (std::size_t i = 0; i < threads; ++i) {
            workers_.emplace_back([this] { Work(); });
        }
    }
    ~AheadCrew() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
            // Whatever is left is not waited for: a load that ends early ends at once.
            for (const auto& [state, job] : jobs_) {
                state->stop = true;
            }
            for (const std::weak_ptr<AheadLayout>& running : running_) {
                if (const auto state = running.lock()) {
                    state->stop = true;
                }
            }
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }
    void Run(std::shared_ptr<AheadLayout> state, std::function<void(bool)> job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.emplace_back(std::move(state), std::move(job));
        }
        wake_.notify_one();
    }

    // The window's thread, waiting for a layout, takes on the next one waiting: its own pause
    // hook asked meanwhile. False when none waits.
    bool RunOneHere() {
        Job next;
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                return false;
            }
            next = Next();
        }
        next.second(true);
        return true;
    }

  private:
    // A job is told whether it runs on the window's thread.
    using Job = std::pair<std::shared_ptr<AheadLayout>, std::function<void(bool)>>;

    Job Next() {
        Job next = std::move(jobs_.front());
        jobs_.pop_front();
        std::erase_if(running_, [](const auto& state) { return state.expired(); });
        running_.push_back(next.first);
        return next;
    }

    void Work() {
        for (;;) {
            Job next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
                if (jobs_.empty()) {
                    return;
                }
                next = Next();
            }
            next.second(false);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::weak_ptr<AheadLayout>> running_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

AheadCrew*& Crew() {
    static AheadCrew* crew = nullptr;
    return crew;
}

// Texts up to this length are laid out by one of the crew's threads alone; a longer one shares
// threads of its own, as it would without the crew.
constexpr qsizetype kCrewText = qsizetype(4) << 20;

}  // namespace

AheadLayoutThreads::AheadLayoutThreads(std::span<const qsizetype> lengths) {
    // One large text alone is laid out sooner by threads of its own; side by side, each text on
    // one thread, a few are.
    const auto large = std::ranges::count_if(
        lengths, [](qsizetype length) { return length >= kCharactersPerThread; });
    if (std::size_t(large) >= std::max<std::size_t>(2, LayoutCores() / 2) && Crew() == nullptr) {
        // Every processor for the moments of the load, the window's thread one of them: each
        // thread's fonts cost some megabytes only while it lives.
        Crew() = new AheadCrew(std::max(2u, std::thread::hardware_concurrency()) - 1);
        owner_ = true;
    }
}

AheadLayoutThreads::~AheadLayoutThreads() {
    if (owner_) {
        delete std::exchange(Crew(), nullptr);
    }
}

// A whole layout under way on other threads, while the window's thread does something else.
struct DisplayLinesCache::Ahead {
    Input input;
    std::shared_ptr<AheadLayout> state = std::make_shared<AheadLayout>();
    AheadCrew* crew_ = nullptr;  // that runs it, unless it has a thread of its own
    std::thread thread;

    explicit Ahead(Input laidOut) : input(std::move(laidOut)) {
        // The font ends with the job, in that thread.
        Input own = input;
        own.font = FontForAnotherThread(input.font);
        crew_ = input.text.size() <= kCrewText ? Crew() : nullptr;
        // On the window's thread the pause hook is asked; elsewhere only stop ends the layout.
        auto job = [state = state, own = std::move(own), alone = crew_ != nullptr](bool here) {
            if (state->stop) {
                state->layout.complete = false;
                state->layout.stopped = true;
            } else {
                state->layout =
                    LayOut(own, LLONG_MAX, std::nullopt, here ? nullptr : &state->stop,
                           alone ? Sharing::kAlone : Sharing::kAhead);
            }
            state->done = true;
        };
        if (crew_ != nullptr) {
            crew_->Run(state, std::move(job));
        } else {
            thread = std::thread(std::move(job), false);
        }
    }
    ~Ahead() {
        state->stop = true;
        if (thread.joinable()) {
            thread.join();
        }
    }
    // The lines once laid out, the pause hook asked meanwhile; stopped when it ended them.
    // None when the crew ended before they were.
    std::optional<Layout> TakeLayout() {
        Pacer pacer;
        while (!state->done) {
            if (!pacer.GoOn()) {
                state->stop = true;
                break;
            }
            // Rather than wait, the window's thread lays out what waits behind this one.
            if (crew_ == nullptr || Crew() != crew_ || !crew_->RunOneHere()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (thread.joinable()) {
            thread.join();
        }
        if (pacer.stopped()) {
            // A crew's job may not have ended yet: nothing of it is taken.
            Layout layout = state->done ? std::move(state->layout) : Layout{};
            layout.complete = false;
            layout.stopped = true;
            return layout;
        }
        if (state->layout.stopped) {
            return std::nullopt;
        }
        return std::move(state->layout);
    }
};

struct DisplayLinesCache::Kept {
    Input input;  // its text shared with placed's
    std::shared_ptr<const Placed> placed;

    Kept(Input laidOut, Layout layout)
        : input(std::move(laidOut)),
          placed(std::make_shared<const Placed>(Placed{input.text, std::move(layout)})) {}
    const Layout& layout() const { return placed->layout; }
};

DisplayLinesCache::DisplayLinesCache() = default;
DisplayLinesCache::~DisplayLinesCache() = default;

void DisplayLinesCache::LayOutAhead(Input input) {
    // A small text is laid out sooner than a thread is started.
    // A layout of the same text under way goes on: an editor made for the text the load laid
    // out ahead does not start it again.
    const auto lays = [&input](const Input& other) {
        return SameText(other.text, input.text) && SameWrap(other, input);
    };
    if (input.text.size() < kCharactersPerThread || (complete_ && lays(complete_->input)) ||
        (ahead_ && lays(ahead_->input))) {
        return;
    }
    ahead_ = std::make_unique<Ahead>(std::move(input));
}

void DisplayLinesCache::Holds(const QPlainTextEdit& editor, const QString& text) {
    held_ = std::make_unique<Held>(editor.document(), text);
}

DisplayLinesCache::Input DisplayLinesCache::HeldInputOf(const QPlainTextEdit& editor) {
    if (!held_ || !held_->Holds(editor)) {
        held_ = std::make_unique<Held>(editor.document(), editor.toPlainText());
    }
    return InputOf(editor, held_->text);
}

const QString& DisplayLinesCache::Text(const QPlainTextEdit& editor) {
    HeldInputOf(editor);
    return held_->text;
}

QStringList DisplayLinesCache::Lines(const QPlainTextEdit& editor) {
    return Lines(HeldInputOf(editor));
}

QStringList DisplayLinesCache::Lines(Input input) {
    return Places(std::move(input)).ToList();
}

DisplayLinesCache::LinePlaces DisplayLinesCache::Places(const QPlainTextEdit& editor) {
    return Places(HeldInputOf(editor));
}

DisplayLinesCache::LinePlaces DisplayLinesCache::Places(Input input) {
    if (complete_ && SameText(complete_->input.text, input.text) &&
        SameWrap(complete_->input, input)) {
        return LinePlaces(complete_->placed);
    }
    // A layout ahead of this text is taken; one of an earlier text in the same wrap (the text
    // the user has typed into since) too, as the earlier layout that this one only mends.
    if (std::unique_ptr<Ahead> ahead = std::move(ahead_); ahead && SameWrap(ahead->input, input)) {
        const bool same = SameText(ahead->input.text, input.text);
        if (std::optional<Layout> taken = ahead->TakeLayout()) {
            auto kept = std::make_shared<const Kept>(same ? std::move(input) : ahead->input,
                                                     std::move(*taken));
            if (!kept->layout().stopped) {
                complete_ = kept;
            }
            if (same) {
                return LinePlaces(kept->placed);
            }
        }
    }
    std::optional<Earlier> earlier;
    if (complete_ && SameWrap(complete_->input, input)) {
        earlier.emplace(Earlier{complete_->input.text, complete_->layout()});
    }
    Layout layout = LayOut(input, LLONG_MAX, earlier);
    auto kept = std::make_shared<const Kept>(std::move(input), std::move(layout));
    if (!kept->layout().stopped) {
        complete_ = kept;  // short lines are never kept
    }
    return LinePlaces(kept->placed);
}

QStringList DisplayLinesCache::FirstLines(const QPlainTextEdit& editor, int count) {
    return FirstLines(HeldInputOf(editor), count);
}

QStringList DisplayLinesCache::FirstLines(Input input, int count) {
    for (const std::shared_ptr<const Kept>* kept : {&complete_, &first_}) {
        if (*kept && SameText((*kept)->input.text, input.text) && SameWrap((*kept)->input, input) &&
            ((*kept)->layout().complete || qsizetype((*kept)->layout().lines.size()) >= count)) {
            return (*kept)->layout().DisplayLines((*kept)->input.text, count);
        }
    }
    Layout layout = LayOut(input, count);
    if (layout.stopped) {
        return layout.DisplayLines(input.text);
    }
    first_ = std::make_shared<const Kept>(std::move(input), std::move(layout));
    return first_->layout().DisplayLines(first_->input.text, count);
}

DisplayLinesCache::LinePlaces::LinePlaces(std::shared_ptr<const Placed> placed)
    : placed_(std::move(placed)) {}

qsizetype DisplayLinesCache::LinePlaces::size() const {
    return placed_->layout.DisplayCount();
}

DisplayLinesCache::Line DisplayLinesCache::LinePlaces::at(qsizetype i) const {
    return placed_->layout.lines[std::size_t(i)];
}

const QString& DisplayLinesCache::LinePlaces::text() const {
    return placed_->text;
}

QStringView DisplayLinesCache::LinePlaces::operator[](qsizetype i) const {
    const Line line = at(i);
    return QStringView(text()).sliced(line.start, line.length);
}

QStringList DisplayLinesCache::LinePlaces::ToList() const {
    return placed_->layout.DisplayLines(placed_->text);
}

bool DisplayLinesCache::LinePlaces::complete() const {
    return !placed_->layout.stopped;
}
