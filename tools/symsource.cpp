/*
 * Turns the lines of a symbol source into a CSymbol. CSourceReader strips each line's comment and
 * hands the rest to Item, or to PathItem while a path is open. Numbers and coordinates pass
 * through CExprParser, whose tree Emit writes as prefix bytes in a parametric symbol, while a
 * fixed symbol keeps 16-bit values. No primitive is made until the last line has been read; Build
 * then checks the whole and makes one from each path. The parametric flag steers both reading and
 * building, so it has to be set before the first coordinate. The first failure ends the work.
 */
#include "tools/symsource.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/lebytes.h"
#include "core/parampoly.h"
#include "core/poly.h"
#include "core/symbol.h"

namespace {

// ---- coordinate expressions ----

struct CExpr {
    // The order matters: Emit uses the value as an index into kOps.
    enum Kind { NUM, VAR, ADD, SUB, MUL, DIV };
    Kind kind = NUM;
    int64_t value = 0;     // NUM
    char var = 0;          // VAR: 'L', 'T', 'R', 'B'
    // Set for the four operations, null for NUM and VAR; a node owns its operands.
    std::unique_ptr<CExpr> a, b;

    bool IsConst() const { return kind == NUM; }
};
typedef std::unique_ptr<CExpr> TExpr;

TExpr Num(int64_t v)
{
    TExpr e = std::make_unique<CExpr>();
    e->value = v;
    return e;
}

TExpr Var(char c)
{
    TExpr e = std::make_unique<CExpr>();
    e->kind = CExpr::VAR;
    e->var = c;
    return e;
}

// Keeps the low 32 bits, so 2147483648 becomes -2147483648.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The operation, folded when both sides are constants (with the evaluator's 32-bit rules).
TExpr Op(CExpr::Kind kind, TExpr a, TExpr b)
{
    // Two constants leave a single NUM node, which is why Ints can take 2*8 as 16. L-L stays a
    // tree and does not count as constant.
    if (a->IsConst() && b->IsConst()) {
        int32_t x = Wrap(a->value), y = Wrap(b->value);
        switch (kind) {
        case CExpr::ADD: return Num(Wrap(int64_t(x) + y));
        case CExpr::SUB: return Num(Wrap(int64_t(x) - y));
        case CExpr::MUL: return Num(Wrap(int64_t(x) * y));
        // A zero divisor gives 0. Dividing in 64 bits lets -2147483648 / -1 wrap instead of
        // overflowing.
        default: return Num(y == 0 ? 0 : Wrap(int64_t(x) / y));
        }
    }
    TExpr e = std::make_unique<CExpr>();
    e->kind = kind;
    e->a = std::move(a);
    e->b = std::move(b);
    return e;
}

// Infix text into a tree: expr = term {(+|-) term}, term = factor {(*|/) factor},
// factor = number | name | ( expr ) | - factor.
class CExprParser {
public:
    explicit CExprParser(const std::string& text) : s(text) {}

    TExpr Parse(std::string& error)
    {
        TExpr e = Expr();
        // Expr stops at the first character it cannot use, so a leftover such as the 2 in L2 is
        // caught here.
        if (e && pos != s.size()) Fail("unexpected '" + s.substr(pos, 1) + "'");
        if (!message.empty()) {
            error = message + " in \"" + s + "\"";
            return nullptr;
        }
        return e;
    }

private:
    TExpr Expr()
    {
        TExpr e = Term();
        // Each new operand joins the tree built so far, so operators group to the left: 7-2-1 is
        // 5-1 = 4.
        while (e && pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            CExpr::Kind k = s[pos++] == '+' ? CExpr::ADD : CExpr::SUB;
            TExpr r = Term();
            if (!r) return nullptr;
            e = Op(k, std::move(e), std::move(r));
        }
        return e;
    }
    TExpr Term()
    {
        TExpr e = Factor();
        while (e && pos < s.size() && (s[pos] == '*' || s[pos] == '/')) {
            CExpr::Kind k = s[pos++] == '*' ? CExpr::MUL : CExpr::DIV;
            TExpr r = Factor();
            if (!r) return nullptr;
            e = Op(k, std::move(e), std::move(r));
        }
        return e;
    }
    TExpr Factor()
    {
        if (pos >= s.size()) return Fail("expression ends early");
        char c = s[pos];
        if (c == '-') {
            ++pos;
            TExpr f = Factor();
            // The minus takes one factor only: -R*2 is (0-R)*2. Before a number Op folds it, so -5
            // is a plain constant.
            return f ? Op(CExpr::SUB, Num(0), std::move(f)) : nullptr;
        }
        if (c == '(') {
            ++pos;
            TExpr e = Expr();
            if (!e) return nullptr;
            if (pos >= s.size() || s[pos] != ')') return Fail("missing ')'");
            ++pos;
            return e;
        }
        if (std::isdigit((unsigned char)c)) {
            int64_t v = 0;
            while (pos < s.size() && std::isdigit((unsigned char)s[pos])) {
                v = v * 10 + (s[pos++] - '0');
                // Tested after each digit, so v cannot overflow its 64 bits however long the
                // number is.
                if (v > 0x7FFFFFFF) return Fail("number too large");
            }
            return Num(v);
        }
        size_t start = pos;
        while (pos < s.size() && std::isalpha((unsigned char)s[pos])) ++pos;
        std::string name = s.substr(start, pos - start);
        if (name == "L" || name == "T" || name == "R" || name == "B") return Var(name[0]);
        // The derived names are spelled out over the four edges, since Emit has bytes for those
        // alone. CX, for example, comes out as E3 E0 F2 F3 02: divide, add, L, R, 2.
        if (name == "W") return Op(CExpr::SUB, Var('R'), Var('L'));
        if (name == "H") return Op(CExpr::SUB, Var('B'), Var('T'));
        if (name == "CX") return Op(CExpr::DIV, Op(CExpr::ADD, Var('L'), Var('R')), Num(2));
        if (name == "CY") return Op(CExpr::DIV, Op(CExpr::ADD, Var('T'), Var('B')), Num(2));
        return Fail(name.empty() ? "unexpected '" + s.substr(pos, 1) + "'" : "unknown name " + name);
    }
    TExpr Fail(const std::string& what)
    {
        // The first message is kept. Each null tree stems from a call of this method, so Parse can
        // tell failure by the message alone.
        if (message.empty()) message = what;
        return nullptr;
    }

    // A reference: the text has to outlive the parser.
    const std::string& s;
    size_t pos = 0;
    std::string message;
};

// Writes a number as an expression when it does not fit one byte, splitting it by hundreds. 250
// becomes E0 E2 02 64 32, which is 2 * 100 + 50.
void EmitConst(int32_t n, std::vector<BYTE>& out)
{
    if (n >= 0 && n < 128) {
        out.push_back(BYTE(n));
    } else if (n == -1) {
        out.push_back(0xFF);
    } else if (n < 0) {
        // -200, for example, becomes E1 00 E2 02 64.
        out.push_back(0xE1);   // 0 - |n|
        out.push_back(0);
        EmitConst(int32_t(0u - uint32_t(n)), out);
    } else if (n % 100 == 0) {
        out.push_back(0xE2);
        EmitConst(n / 100, out);
        out.push_back(100);
    } else {
        out.push_back(0xE0);
        EmitConst(n - n % 100, out);
        EmitConst(n % 100, out);
    }
}

// The prefix bytes the core evaluates.
void Emit(const CExpr& e, std::vector<BYTE>& out)
{
    // Indexed by CExpr::Kind; the two zeros stand for NUM and VAR, which have cases of their own.
    static const BYTE kOps[] = {0, 0, 0xE0, 0xE1, 0xE2, 0xE3};
    switch (e.kind) {
    case CExpr::NUM: EmitConst(Wrap(e.value), out); break;
    case CExpr::VAR:
        out.push_back(e.var == 'T' ? 0xF0 : e.var == 'B' ? 0xF1 : e.var == 'L' ? 0xF2 : 0xF3);
        break;
    default:
        out.push_back(kOps[e.kind]);
        Emit(*e.a, out);
        Emit(*e.b, out);
        break;
    }
}

// ---- the source ----

struct CStep {
    BYTE tag;
    int16_t point;   // index into the path's points
};

// Either exprs or points is filled, depending on the parametric flag. The index in a vect counts
// points in both forms: point i has its expressions at exprs[2i] and exprs[2i + 1].
struct CPathSource {
    BYTE style = 0;
    std::vector<std::vector<BYTE>> exprs;   // parametric: x and y of each point
    std::vector<CPoint16> points;           // fixed
    std::vector<CPolyVect> vects;
};

class CSourceReader {
public:
    CSourceReader(const std::string& path, std::string& error) : file(path), error(error) {}

    CSymbol* Read()
    {
        std::ifstream in(file);
        if (!in) return Refuse("cannot be read");
        std::string text;
        while (std::getline(in, text)) {
            ++lineNo;
            size_t hash = text.find('#');
            // The cut is made before any item is looked at, so a symbol's name cannot contain '#'.
            if (hash != std::string::npos) text.erase(hash);
            std::istringstream words(text);
            std::string key;
            if (!(words >> key)) continue;
            if (!Item(key, words, text)) return nullptr;
        }
        // What is refused from here on carries the number of the last line read.
        if (pPath) return Refuse("path without end");
        return Build();
    }

private:
    bool Item(const std::string& key, std::istringstream& words, const std::string& text)
    {
        // While a path is open every line belongs to it, so an item such as name is refused until
        // "end".
        if (pPath) return PathItem(key, words);
        if (key == "name") {
            // The name is taken from the raw line, not from the split words, so that blanks inside
            // it survive. Only blanks can stand before the key, so the first "name" found is the
            // key itself.
            size_t at = text.find("name") + 4;
            while (at < text.size() && std::isspace((unsigned char)text[at])) ++at;
            name = text.substr(at);
            while (!name.empty() && std::isspace((unsigned char)name.back())) name.pop_back();
            if (name.empty() || name.size() > SYMBOL_NAME_SIZE - 1) return Fail("a name of 1 to 39 bytes");
            return true;
        }
        if (key == "design") return Ints(words, 4, design);
        if (key == "size") return Ints(words, 2, size);
        if (key == "shadow") return Ints(words, 1, &shadow) && (shadow >= 0 && shadow <= 4 ? true : Fail("shadow 0 to 4"));
        if (key == "minprop") {
            double v;
            if (!(words >> v) || v < 0 || v > 32767) return Fail("minprop needs a number");
            // 16.16 fixed point, rounded: 1.5 becomes 98304. The limit of 32767 keeps the result
            // within 32 bits.
            minProp = int32_t(v * 65536 + 0.5);
            return true;
        }
        if (key == "parametric") {
            // Coordinates are encoded as they are read. Setting the flag after some had been
            // stored would leave both forms in one symbol.
            if (!paths.empty() || wrapSeen || !attach.empty()) return Fail("parametric must come before the outline");
            parametric = true;
            return true;
        }
        if (key == "path") {
            paths.emplace_back();
            // The pointer stays good because no other path can be added to the vector before "end"
            // clears it.
            pPath = &paths.back();
            std::string style;
            if (words >> style) {
                // The place in this table is the value stored as the style; without a word the
                // style stays 0, the same as solid.
                static const char* kStyles[] = {"solid", "dash", "dot", "none"};
                int found = -1;
                for (int i = 0; i < 4; ++i)
                    if (style == kStyles[i]) found = i;
                if (found < 0) return Fail("unknown line style " + style);
                pPath->style = BYTE(found);
            }
            figureStart = -1;
            curveRun = 0;
            return true;
        }
        if (key == "wrap") {
            if (wrapSeen) return Fail("one wrap rectangle");
            wrapSeen = true;
            return Coords(words, 4, wrap);
        }
        if (key == "attach") return Coords(words, 2, attach);
        return Fail("unknown item " + key);
    }

    bool PathItem(const std::string& key, std::istringstream& words)
    {
        if (key == "end") {
            if (curveRun) return Fail("curve points come in threes");
            if (pPath->vects.empty()) return Fail("empty path");
            pPath = nullptr;
            return true;
        }
        if (key == "close") {
            if (figureStart < 0) return Fail("close without a figure");
            if (curveRun == 1) return Fail("close in the middle of a curve");
            // The closing vect points back at the figure's first point, so no point is added.
            // After two controls it ends the curve: move, curve, curve, close gives four vects
            // over three points, the last one a CURVEVECT with the index of the move.
            pPath->vects.push_back(CPolyVect{int16_t(figureStart), BYTE(curveRun == 2 ? CURVEVECT : 0)});
            curveRun = 0;
            figureStart = -1;   // the next figure begins with a move
            return true;
        }
        BYTE tag;
        if (key == "move") tag = MOVEVECT;
        else if (key == "line") tag = 0;
        else if (key == "curve") tag = CURVEVECT;
        else return Fail("unknown path item " + key);
        // This also makes the first vect of every path a move, so a path that reaches "end" has at
        // least one point.
        if (tag != MOVEVECT && figureStart < 0) return Fail("a figure begins with a move");
        if (tag != CURVEVECT && curveRun) return Fail("curve points come in threes");
        // Taken before the new point is stored, so it is that point's own index. Parametric paths
        // hold two entries a point, hence the half.
        int16_t index = int16_t(parametric ? pPath->exprs.size() / 2 : pPath->points.size());
        if (parametric) {
            std::vector<std::vector<BYTE>> xy;
            if (!Coords(words, 2, xy)) return false;
            for (auto& e : xy) pPath->exprs.push_back(e);
        } else {
            int16_t p[2];
            if (!Ints(words, 2, p)) return false;
            pPath->points.push_back(CPoint16(p[0], p[1]));
        }
        pPath->vects.push_back(CPolyVect{index, tag});
        if (tag == MOVEVECT) figureStart = index;
        // Runs 1, 2, 0 over the two controls and the end point; anything but 0 means a curve is
        // unfinished.
        if (tag == CURVEVECT) curveRun = (curveRun + 1) % 3;
        return true;
    }

    // Reads exactly n words as constant expressions. The frame's names are refused even in a
    // parametric symbol, as nothing folds them to a number.
    bool Ints(std::istringstream& words, int n, int16_t* out)
    {
        for (int i = 0; i < n; ++i) {
            std::string w;
            std::string why;
            if (!(words >> w)) return Fail("needs " + std::to_string(n) + " numbers");
            TExpr e = CExprParser(w).Parse(why);
            if (!e) return Fail(why);
            if (!e->IsConst() || e->value < -32768 || e->value > 32767) return Fail("a 16-bit number, not " + w);
            out[i] = int16_t(e->value);
        }
        return Extra(words);
    }

    // Parametric: expressions; fixed: 16-bit numbers, stored as they are read back.
    bool Coords(std::istringstream& words, int n, std::vector<std::vector<BYTE>>& out)
    {
        // Appends one entry a coordinate to what out already holds, which lets several attach
        // lines add up in one list.
        for (int i = 0; i < n; ++i) {
            std::string w, why;
            if (!(words >> w)) return Fail("needs " + std::to_string(n) + " coordinates");
            TExpr e = CExprParser(w).Parse(why);
            if (!e) return Fail(why);
            std::vector<BYTE> bytes;
            if (parametric) {
                Emit(*e, bytes);
            } else {
                if (!e->IsConst() || e->value < -32768 || e->value > 32767)
                    return Fail("a fixed symbol takes 16-bit numbers, not " + w);
                bytes.resize(2);
                PutWord(bytes.data(), WORD(int16_t(e->value)));
            }
            out.push_back(bytes);
        }
        return Extra(words);
    }

    bool Extra(std::istringstream& words)
    {
        std::string more;
        return words >> more ? Fail("too much on the line: " + more) : true;
    }

    CSymbol* Refuse(const std::string& what)
    {
        Fail(what);
        return nullptr;
    }
    bool Fail(const std::string& what)
    {
        // Only the first reason is kept, so a caller such as Refuse cannot cover a more exact one.
        // This relies on the string being empty at the start.
        if (error.empty()) error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    }

    static std::vector<BYTE> Join(const std::vector<std::vector<BYTE>>& parts)
    {
        std::vector<BYTE> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    BYTE* Primitive(const CPathSource& p)
    {
        CPenAttr pen;
        pen.fillColor = 253;
        pen.penColor = 0;
        pen.thickness = 1;
        pen.lineStyle = p.style;
        pen.pattern = 0;
        CRect16 d(design[0], design[1], design[2], design[3]);
        if (parametric) {
            std::vector<BYTE> exprs = Join(p.exprs);
            // The length is passed on as an int16_t, so longer expression data is refused here.
            if (exprs.size() > 0x7FFF) return nullptr;
            // The stored bounds are those of the design frame.
            BYTE* rec = CParamPoly::New(pen, d, int16_t(p.exprs.size() / 2), exprs.data(), int16_t(exprs.size()),
                                        p.vects.data(), int16_t(p.vects.size()));
            // The finished record goes through the core's own check before the symbol gets it; one
            // that fails is freed here.
            if (rec && !CPoly::IsValid(rec, CPoly::GetSize(rec))) {
                CPoly::Free(rec);
                return nullptr;
            }
            return rec;
        }
        // PathItem has made sure that points[0] exists. Starting from it, not from a zero
        // rectangle, keeps the origin out of the bounds unless the outline reaches it.
        CRect16 b(p.points[0].x, p.points[0].y, p.points[0].x, p.points[0].y);
        for (CPoint16 pt : p.points) b.Union(CRect16(pt.x, pt.y, pt.x, pt.y));
        BYTE* rec = CPoly::New(pen, b, int16_t(p.points.size()), int16_t(p.vects.size()));
        if (!rec) return nullptr;
        for (size_t i = 0; i < p.points.size(); ++i) CPoly::SetPoint(rec, int(i), p.points[i]);
        for (size_t i = 0; i < p.vects.size(); ++i) CPoly::SetVect(rec, int(i), p.vects[i]);
        return rec;
    }

    CSymbol* Build()
    {
        if (name.empty()) return Refuse("no name");
        if (paths.empty()) return Refuse("no path");
        // Also catches a source without a design line, whose rectangle is still all zeros.
        if (design[2] <= design[0] || design[3] <= design[1]) return Refuse("design rectangle without extent");
        // The edges must mirror each other: -40 -30 40 30 passes, 0 0 80 60 does not.
        if (design[0] + design[2] != 0 || design[1] + design[3] != 0)
            return Refuse("the design rectangle is centred on (0, 0)");
        // Held by the unique_ptr so that each refusal below frees the half-built symbol; only the
        // release at the end hands it to the caller.
        std::unique_ptr<CSymbol> s(new CSymbol);
        if (!s) return Refuse("no memory");
        s->SetName(name.c_str());
        s->SetVersion(0);
        s->SetDesignRect(CRect16(design[0], design[1], design[2], design[3]));
        s->header.defaultWidth = size[0];
        s->header.defaultHeight = size[1];
        s->header.shadowMode = shadow;
        s->header.minPropRaw = minProp;
        s->header.fixedPoints = parametric ? 0 : 1;
        for (const CPathSource& p : paths) {
            BYTE* rec = Primitive(p);
            // A record the symbol does not take is still owned here and has to be freed.
            if (!rec || !s->AddPrimitive(rec)) {
                CPoly::Free(rec);
                return Refuse("primitive of " + name + " could not be made");
            }
        }
        if (wrapSeen) {
            std::vector<BYTE> w = Join(wrap);
            if (!s->SetWrapData(w.data(), uint16_t(w.size()), 1)) return Refuse("no memory");
        }
        if (!attach.empty()) {
            std::vector<BYTE> a = Join(attach);
            // attach holds x and y as separate entries, so the number of points is half its size.
            if (!s->SetAttachData(a.data(), uint16_t(a.size()), int16_t(attach.size() / 2)))
                return Refuse("no memory");
        }
        return s.release();
    }

    std::string file;
    std::string& error;
    int lineNo = 0;
    std::string name;
    int16_t design[4] = {0, 0, 0, 0};
    int16_t size[2] = {1, 1};
    int16_t shadow = 0;
    int32_t minProp = 0;
    bool parametric = false;
    std::vector<CPathSource> paths;
    CPathSource* pPath = nullptr;
    // The index of the open figure's first point, -1 when none is open; close needs it to lead
    // back there.
    int figureStart = -1;
    int curveRun = 0;
    bool wrapSeen = false;
    std::vector<std::vector<BYTE>> wrap;
    std::vector<std::vector<BYTE>> attach;
};

}  // namespace

CSymbol* ReadSymbolSource(const std::string& path, std::string& error)
{
    // Fail writes only into an empty string, so an old message would hide the new one.
    error.clear();
    return CSourceReader(path, error).Read();
}
