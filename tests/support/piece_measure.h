#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/dd_form.h"

// Where pieces and cells lie, measured with a geometry of its own and not with the game's
// tests: the area two polygons share, by clipping the one with the other, and the gap
// between two that share none.
namespace measure {

struct TPt {
    double X, Y;
};
using TPoly = std::vector<TPt>;
using TShape = std::vector<TPoly>;  // the polygons of a piece or of the board

inline double SignedArea(const TPoly& P) {
    double A = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TPt &U = P[i], &V = P[(i + 1) % P.size()];
        A += U.X * V.Y - V.X * U.Y;
    }
    return A / 2;
}

// The part of Subject inside the convex polygon Clip, edge by edge (Sutherland-Hodgman).
inline double SharedArea(TPoly Subject, TPoly Clip) {
    if (Subject.size() < 3 || Clip.size() < 3) return 0;
    if (SignedArea(Clip) < 0) std::reverse(Clip.begin(), Clip.end());
    for (size_t e = 0; e < Clip.size() && !Subject.empty(); ++e) {
        const TPt A = Clip[e], B = Clip[(e + 1) % Clip.size()];
        auto Side = [&](TPt P) { return (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X); };
        TPoly Out;
        for (size_t i = 0; i < Subject.size(); ++i) {
            const TPt P = Subject[i], Q = Subject[(i + 1) % Subject.size()];
            const double SP = Side(P), SQ = Side(Q);
            if (SP >= 0) Out.push_back(P);
            if ((SP >= 0) != (SQ >= 0)) {
                const double T = SP / (SP - SQ);
                Out.push_back({P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)});
            }
        }
        Subject = std::move(Out);
    }
    return Subject.size() < 3 ? 0 : std::fabs(SignedArea(Subject));
}

inline double PointToSegment(TPt P, TPt A, TPt B) {
    const double DX = B.X - A.X, DY = B.Y - A.Y, L = DX * DX + DY * DY;
    const double T = L > 0 ? std::clamp(((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L, 0.0, 1.0) : 0;
    return std::hypot(P.X - A.X - T * DX, P.Y - A.Y - T * DY);
}

// The distance between two polygons that share no area.
inline double Gap(const TPoly& P, const TPoly& Q) {
    double D = 1e9;
    for (int Pass = 0; Pass < 2; ++Pass) {
        const TPoly &U = Pass ? Q : P, &V = Pass ? P : Q;
        for (const TPt& X : U)
            for (size_t i = 0; i < V.size(); ++i)
                D = std::min(D, PointToSegment(X, V[i], V[(i + 1) % V.size()]));
    }
    return D;
}

inline double SharedArea(const TShape& A, const TShape& B) {
    double S = 0;
    for (const TPoly& P : A)
        for (const TPoly& Q : B) S += SharedArea(P, Q);
    return S;
}

inline double Gap(const TShape& A, const TShape& B) {
    double D = 1e9;
    for (const TPoly& P : A)
        for (const TPoly& Q : B) D = std::min(D, Gap(P, Q));
    return D;
}

// Shared areas below this are the rounding of the clipping.
constexpr double Tiny = 1e-6;

// Piece F of the form as it lies, or as it would lie with type Type at (X, Y).
inline TShape PieceShape(const TDDForm& Form, int32_t Type, int32_t X, int32_t Y) {
    const TFishkaType& T = Form.FishkaTypeOf(Type);
    TShape List;
    for (int p = 0; p < T.Count && p < MaxPolygons; ++p) {
        TPoly Q;
        for (int k = 0; k < T.Polygons[size_t(p)].VertexCount && k < 4; ++k)
            Q.push_back({double(X + T.Polygons[size_t(p)].Vertices[size_t(k)].X),
                         double(Y + T.Polygons[size_t(p)].Vertices[size_t(k)].Y)});
        List.push_back(Q);
    }
    return List;
}
inline TShape PieceShape(const TDDForm& Form, int32_t F) {
    const TFishka& P = Form.Fishkas.at(size_t(F));
    return PieceShape(Form, P.Type, P.X, P.Y);
}

inline TShape BoardShape(const TDDForm& Form) {
    TShape List;
    for (size_t c = 0; c < Form.Level.Cells.size(); ++c) {
        TPoly Q;
        for (const TVertex& V : Form.CellVertices(int(c))) Q.push_back({double(V.X), double(V.Y)});
        List.push_back(Q);
    }
    return List;
}

}  // namespace measure
