#include "engine/physics/sweep_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace engine::sweep {

namespace {

// The arithmetic runs in double: grazing and near-parallel cases lose too much in float.
using V = glm::dvec3;
using glm::cross;
using glm::dot;

// Bullet's casts count a motion as going into a surface only beyond this.
constexpr double kApproach = std::numeric_limits<float>::epsilon();
// Cores closer than this meet.
constexpr double kCoreContact = 1e-6;
// Squared lengths below this are points.
constexpr double kDegenerate = 1e-14;
// Squared sine of the angle under which two directions count as parallel.
constexpr double kParallel = 1e-12;
// No hit yet: a hit must come before the end of the motion.
constexpr double kNone = 1.0;

double length2(const V& v) { return dot(v, v); }

bool parallel(const V& a, const V& b) { return length2(cross(a, b)) <= kParallel * length2(a) * length2(b); }

// Closest points of the segments [p1, q1] and [p2, q2]; the squared distance. Parallel segments
// side by side give the middle of their overlap, the fairest single point of a line contact.
double closest_segments(const V& p1, const V& q1, const V& p2, const V& q2, V& c1, V& c2) {
    const V d1 = q1 - p1;
    const V d2 = q2 - p2;
    const V r = p1 - p2;
    const double a = dot(d1, d1);
    const double e = dot(d2, d2);
    const double f = dot(d2, r);
    double s = 0.0;
    double t = 0.0;
    if (a <= kDegenerate && e <= kDegenerate) {
        // two points
    } else if (a <= kDegenerate) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= kDegenerate) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2);
            const double denom = length2(cross(d1, d2));
            if (denom > kParallel * a * e) {
                s = std::clamp((b * f - c * e) / denom, 0.0, 1.0);
            } else {
                double u0 = -c / a;
                double u1 = (b - c) / a;
                if (u0 > u1) std::swap(u0, u1);
                const double lo = std::max(u0, 0.0);
                const double hi = std::min(u1, 1.0);
                s = lo <= hi ? 0.5 * (lo + hi) : (u1 < 0.0 ? 0.0 : 1.0);
            }
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return length2(c1 - c2);
}

// Earliest t in [0, best) at which o + t d is within R of c, for o outside.
bool ray_sphere(const V& o, const V& d, const V& c, double R, double& best) {
    const V m = o - c;
    const double cc = dot(m, m) - R * R;
    const double b = dot(m, d);
    if (cc <= 0.0) {
        if (!(0.0 < best)) return false;
        best = 0.0;
        return true;
    }
    if (b >= 0.0) return false;
    const double disc = b * b - dot(d, d) * cc;
    if (disc < 0.0) return false;
    // The stable root: the near one of the pair whose product is cc / |d|².
    const double t = cc / (-b + std::sqrt(disc));
    if (!(t < best)) return false;
    best = t;
    return true;
}

// The same against the capsule around [a, b].
bool ray_capsule(const V& o, const V& d, const V& a, const V& b, double R, double& best) {
    const V ab = b - a;
    const double dd = dot(ab, ab);
    if (dd <= kDegenerate) return ray_sphere(o, d, a, R, best);
    const V m = o - a;
    const double md = dot(m, ab);
    const double nd = dot(d, ab);
    const double nn = dot(d, d);
    const double A = dd * nn - nd * nd;
    if (A > kParallel * dd * nn) {
        const double C = dd * (dot(m, m) - R * R) - md * md;
        if (C > 0.0) {
            const double B = dd * dot(m, d) - nd * md;
            // Outside the infinite cylinder and not closing on it: the caps lie inside it.
            if (B >= 0.0) return false;
            const double disc = B * B - A * C;
            if (disc < 0.0) return false;
            const double t = C / (-B + std::sqrt(disc));
            const double along = md + t * nd;
            if (along >= 0.0 && along <= dd) {
                if (!(t < best)) return false;
                best = t;
                return true;
            }
        }
    }
    const bool at_a = ray_sphere(o, d, a, R, best);
    const bool at_b = ray_sphere(o, d, b, R, best);
    return at_a || at_b;
}

// The same against the two faces of the parallelogram p0 + s e1 + u e2 (s, u in [0, 1]) pushed
// out by R each way. Its sides are the capsules around its edges, tested on their own.
bool ray_parallelogram(const V& o, const V& d, const V& p0, const V& e1, const V& e2, double R,
                       double& best) {
    const V n_raw = cross(e1, e2);
    const double area2 = length2(n_raw);
    if (area2 <= kParallel * length2(e1) * length2(e2) || area2 <= kDegenerate * kDegenerate) return false;
    const V n = n_raw / std::sqrt(area2);
    const V w = o - p0;
    const double h0 = dot(w, n);
    const double dn = dot(d, n);
    double t = 0.0;
    if (h0 > R) {
        if (dn >= 0.0) return false;
        t = (h0 - R) / -dn;
    } else if (h0 < -R) {
        if (dn <= 0.0) return false;
        t = (-R - h0) / dn;
    } else {
        return false;
    }
    if (!(t < best)) return false;
    const V x = w + d * t;
    const double x1 = dot(x, e1);
    const double x2 = dot(x, e2);
    const double g11 = dot(e1, e1);
    const double g12 = dot(e1, e2);
    const double g22 = dot(e2, e2);
    const double s = (g22 * x1 - g12 * x2) / area2;
    const double u = (g11 * x2 - g12 * x1) / area2;
    if (s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0) return false;
    best = t;
    return true;
}

// The offsets that bring the mover's segment [p, q] within R of the segment [a, b] form the
// parallelogram of their differences, rounded by R: the ray from no offset along the motion.
void ray_segments(const V& p, const V& q, const V& a, const V& b, const V& d, double R, double& best) {
    const V zero{0.0};
    const V em = q - p;
    const V eo = b - a;
    if (parallel(em, eo)) {
        // The parallelogram is flat: the capsule between its two extreme corners holds it.
        const V corners[4] = {a - p, a - q, b - p, b - q};
        const V axis = length2(em) >= length2(eo) ? em : eo;
        if (length2(axis) <= kDegenerate) {
            ray_sphere(zero, d, corners[0], R, best);
            return;
        }
        int lo = 0;
        int hi = 0;
        for (int i = 1; i < 4; ++i) {
            if (dot(corners[i], axis) < dot(corners[lo], axis)) lo = i;
            if (dot(corners[i], axis) > dot(corners[hi], axis)) hi = i;
        }
        ray_capsule(zero, d, corners[lo], corners[hi], R, best);
        return;
    }
    ray_capsule(zero, d, a - p, b - p, R, best);
    ray_capsule(zero, d, a - q, b - q, R, best);
    ray_capsule(zero, d, a - p, a - q, R, best);
    ray_capsule(zero, d, b - p, b - q, R, best);
    ray_parallelogram(zero, d, a - p, eo, -em, R, best);
}

// ---- boxes, in the box's own frame ------------------------------------------------------------

V clamp_to_box(const V& p, const V& h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

bool segment_meets_box(const V& p, const V& q, const V& h) {
    const V d = q - p;
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-15) {
            if (p[i] < -h[i] || p[i] > h[i]) return false;
            continue;
        }
        double ta = (-h[i] - p[i]) / d[i];
        double tb = (h[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The box's twelve edges.
void box_edges(const V& h, V (&from)[12], V (&to)[12]) {
    int k = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int j = (axis + 1) % 3;
        const int l = (axis + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sl = -1; sl <= 1; sl += 2) {
                V a{0.0};
                a[axis] = -h[axis];
                a[j] = sj * h[j];
                a[l] = sl * h[l];
                V b = a;
                b[axis] = h[axis];
                from[k] = a;
                to[k] = b;
                ++k;
            }
        }
    }
}

// False when the segment meets the box.
bool closest_segment_box(const V& p, const V& q, const V& h, V& on_segment, V& on_box) {
    if (segment_meets_box(p, q, h)) return false;
    on_segment = p;
    on_box = clamp_to_box(p, h);
    double best = length2(on_segment - on_box);
    const V cq = clamp_to_box(q, h);
    if (length2(q - cq) < best) {
        best = length2(q - cq);
        on_segment = q;
        on_box = cq;
    }
    if (length2(q - p) <= kDegenerate) return true;
    V from[12];
    V to[12];
    box_edges(h, from, to);
    for (int k = 0; k < 12; ++k) {
        V c1;
        V c2;
        const double d2 = closest_segments(p, q, from[k], to[k], c1, c2);
        if (d2 < best) {
            best = d2;
            on_segment = c1;
            on_box = c2;
        }
    }
    return true;
}

// A point moving from o along d against the box rounded by R, through the middles of its faces.
void ray_box_faces(const V& o, const V& d, const V& h, double R, double& best) {
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int l = (i + 2) % 3;
        for (int s = -1; s <= 1; s += 2) {
            const double face = h[i] + R;
            const double along = s * o[i];
            const double closing = s * d[i];
            if (along <= face || closing >= 0.0) continue;
            const double t = (along - face) / -closing;
            if (!(t < best)) continue;
            const V x = o + d * t;
            if (std::abs(x[j]) <= h[j] && std::abs(x[l]) <= h[l]) best = t;
        }
    }
}

// ---- triangles ---------------------------------------------------------------------------------

V closest_point_triangle(const V& p, const V& a, const V& b, const V& c) {
    const V ab = b - a;
    const V ac = c - a;
    const V ap = p - a;
    const double d1 = dot(ab, ap);
    const double d2 = dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) return a;
    const V bp = p - b;
    const double d3 = dot(ab, bp);
    const double d4 = dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
    const V cp = p - c;
    const double d5 = dot(ab, cp);
    const double d6 = dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool inside_triangle(const V& x, const V (&v)[3], const V& n) {
    for (int i = 0; i < 3; ++i)
        if (dot(cross(v[(i + 1) % 3] - v[i], x - v[i]), n) < 0.0) return false;
    return true;
}

// False when the segment meets the triangle.
bool closest_segment_triangle(const V& p, const V& q, const V (&v)[3], V& on_segment, V& on_triangle) {
    const V n = cross(v[1] - v[0], v[2] - v[0]);
    const bool flat = length2(n) > kDegenerate * kDegenerate;
    if (flat) {
        const double dp = dot(p - v[0], n);
        const double dq = dot(q - v[0], n);
        if ((dp <= 0.0 && dq >= 0.0) || (dp >= 0.0 && dq <= 0.0)) {
            if (dp != dq) {
                const V x = p + (q - p) * (dp / (dp - dq));
                if (inside_triangle(x, v, n)) return false;
            }
        }
    }
    on_segment = p;
    on_triangle = closest_point_triangle(p, v[0], v[1], v[2]);
    double best = length2(p - on_triangle);
    const V cq = closest_point_triangle(q, v[0], v[1], v[2]);
    if (length2(q - cq) < best) {
        best = length2(q - cq);
        on_segment = q;
        on_triangle = cq;
    }
    for (int i = 0; i < 3; ++i) {
        V c1;
        V c2;
        const double d2 = closest_segments(p, q, v[i], v[(i + 1) % 3], c1, c2);
        if (d2 < best) {
            best = d2;
            on_segment = c1;
            on_triangle = c2;
        }
    }
    return true;
}

// A point moving from o along d against the triangle's faces pushed out by R each way.
void ray_triangle_faces(const V& o, const V& d, const V (&v)[3], double R, double& best) {
    const V n_raw = cross(v[1] - v[0], v[2] - v[0]);
    const double area2 = length2(n_raw);
    if (area2 <= kDegenerate * kDegenerate) return;
    const V n = n_raw / std::sqrt(area2);
    const double h0 = dot(o - v[0], n);
    const double dn = dot(d, n);
    double t = 0.0;
    double side = 0.0;
    if (h0 > R) {
        if (dn >= 0.0) return;
        t = (h0 - R) / -dn;
        side = R;
    } else if (h0 < -R) {
        if (dn <= 0.0) return;
        t = (-R - h0) / dn;
        side = -R;
    } else {
        return;
    }
    if (!(t < best)) return;
    const V x = o + d * t - n * side;
    if (inside_triangle(x, v, n)) best = t;
}

// ---- shared ------------------------------------------------------------------------------------

enum class Start { Unsure, Hit, Miss, Clear };

// What the closest points of the cores at the start decide.
Start at_start(const V& on_mover, const V& on_obstacle, double radii, const V& motion, V& normal) {
    const V gap = on_mover - on_obstacle;
    const double distance = std::sqrt(length2(gap));
    if (distance <= kCoreContact) return Start::Unsure;
    normal = gap / distance;
    if (distance - radii > kTouching) return Start::Clear;
    return dot(motion, normal) < -kApproach ? Start::Hit : Start::Miss;
}

Outcome report(Contact& hit, double fraction, const V& normal, const V& point) {
    hit.fraction = static_cast<float>(fraction);
    hit.normal = Vec3(normal);
    hit.point = Vec3(point);
    return Outcome::Hit;
}

// The contact once the time is known: the closest points of the cores there.
Outcome touch(Contact& hit, double fraction, const V& on_mover, const V& on_obstacle, double rounding) {
    const V gap = on_mover - on_obstacle;
    const double distance = std::sqrt(length2(gap));
    if (distance <= kCoreContact) return Outcome::Unsure;
    const V n = gap / distance;
    return report(hit, fraction, n, on_obstacle + n * rounding);
}

bool boxes_apart(const V& lo, const V& hi, const V& other_lo, const V& other_hi) {
    for (int i = 0; i < 3; ++i)
        if (lo[i] > other_hi[i] || hi[i] < other_lo[i]) return true;
    return false;
}

// Upright segments side by side, and a level motion: the cores stay the horizontal distance
// between their axes apart, which keeps a crowd of standing capsules out of the general case.
bool side_by_side(const V& p, const V& q, const V& a, const V& b, const V& d) {
    return d.y == 0.0 && p.x == q.x && p.z == q.z && a.x == b.x && a.z == b.z &&
           std::max(p.y, a.y) <= std::min(q.y, b.y);
}

// The height in the middle of where two upright segments overlap.
double overlap_middle(const V& p, const V& q, const V& a, const V& b) {
    return 0.5 * (std::max(std::min(p.y, q.y), std::min(a.y, b.y)) +
                  std::min(std::max(p.y, q.y), std::max(a.y, b.y)));
}

Outcome sweep_side_by_side(const V& p, const V& q, const V& a, const V& b, const V& d, double R,
                           double rounding, Contact& hit) {
    // The obstacle's axis as the mover sees it, in the horizontal plane.
    const double wx = a.x - p.x;
    const double wz = a.z - p.z;
    const double w2 = wx * wx + wz * wz;
    const double dw = d.x * wx + d.z * wz;
    // Most neighbours are apart and not being closed on: settle those without a root.
    const double touch = R + kTouching;
    if (w2 > touch * touch && dw <= 0.0) return Outcome::Miss;
    const double y = overlap_middle(p, q, a, b);
    const double w = std::sqrt(w2);
    if (w <= kCoreContact) return Outcome::Unsure;
    const double closing = (d.x * wx + d.z * wz) / w;  // toward the obstacle
    if (w - R <= kTouching) {
        if (!(closing > kApproach)) return Outcome::Miss;
        const V n{-wx / w, 0.0, -wz / w};
        return report(hit, 0.0, n, V{a.x, y, a.z} + n * rounding);
    }
    // |w - t d| = R on the horizontal plane.
    const double dd = d.x * d.x + d.z * d.z;
    const double half_b = -(d.x * wx + d.z * wz);
    if (half_b >= 0.0) return Outcome::Miss;
    const double c = w2 - R * R;
    const double disc = half_b * half_b - dd * c;
    if (disc < 0.0) return Outcome::Miss;
    const double t = c / (-half_b + std::sqrt(disc));
    if (!(t < kNone)) return Outcome::Miss;
    const double gx = p.x + d.x * t - a.x;
    const double gz = p.z + d.z * t - a.z;
    const double g = std::sqrt(gx * gx + gz * gz);
    if (g <= kCoreContact) return Outcome::Unsure;
    const V n{gx / g, 0.0, gz / g};
    return report(hit, t, n, V{a.x, y, a.z} + n * rounding);
}

// An upright segment beside a box turned only about the vertical, in the box's frame, with a
// level motion: the cores stay the horizontal distance between the axis and the box's
// rectangle apart, the case of walls and blocks standing on the ground.
bool beside_upright_box(const glm::dmat3& axes, const V& p, const V& q, const V& h, const V& d) {
    return d.y == 0.0 && axes[0].y == 0.0 && axes[2].y == 0.0 && axes[1].x == 0.0 && axes[1].z == 0.0 &&
           p.x == q.x && p.z == q.z &&
           std::max(std::min(p.y, q.y), -h.y) <= std::min(std::max(p.y, q.y), h.y);
}

// The horizontal closest point of the box's rectangle, at the middle height of the overlap.
V beside_box_point(const V& p, const V& q, const V& h) {
    return {std::clamp(p.x, -h.x, h.x),
            0.5 * (std::max(std::min(p.y, q.y), -h.y) + std::min(std::max(p.y, q.y), h.y)),
            std::clamp(p.z, -h.z, h.z)};
}

bool ray_circle(double px, double pz, double dx, double dz, double cx, double cz, double R, double& best) {
    const double mx = px - cx;
    const double mz = pz - cz;
    const double c = mx * mx + mz * mz - R * R;
    const double b = mx * dx + mz * dz;
    if (c <= 0.0 || b >= 0.0) return false;
    const double disc = b * b - (dx * dx + dz * dz) * c;
    if (disc < 0.0) return false;
    const double t = c / (-b + std::sqrt(disc));
    if (!(t < best)) return false;
    best = t;
    return true;
}

// Local-frame answer; the caller turns it back into the world.
Outcome sweep_beside_box(const V& p, const V& q, const V& d, const V& h, double R, double rounding,
                         Contact& hit) {
    const V box_point = beside_box_point(p, q, h);
    const double gx = p.x - box_point.x;
    const double gz = p.z - box_point.z;
    const double g = std::sqrt(gx * gx + gz * gz);
    if (g <= kCoreContact) return Outcome::Unsure;
    if (g - R <= kTouching) {
        const V n{gx / g, 0.0, gz / g};
        if (!(dot(d, n) < -kApproach)) return Outcome::Miss;
        return report(hit, 0.0, n, box_point + n * rounding);
    }
    double t = kNone;
    for (const int i : {0, 2}) {
        const int j = 2 - i;
        for (int s = -1; s <= 1; s += 2) {
            const double face = h[i] + R;
            const double along = s * p[i];
            const double closing = s * d[i];
            if (along <= face || closing >= 0.0) continue;
            const double at = (along - face) / -closing;
            if (at < t && std::abs(p[j] + d[j] * at) <= h[j]) t = at;
        }
    }
    for (int k = 0; k < 4; ++k)
        ray_circle(p.x, p.z, d.x, d.z, (k & 1) ? h.x : -h.x, (k & 2) ? h.z : -h.z, R, t);
    if (!(t < kNone)) return Outcome::Miss;
    const V moved_p = p + d * t;
    const V moved_q = q + d * t;
    const V at = beside_box_point(moved_p, moved_q, h);
    const double ax = moved_p.x - at.x;
    const double az = moved_p.z - at.z;
    const double a = std::sqrt(ax * ax + az * az);
    if (a <= kCoreContact) return Outcome::Unsure;
    const V n{ax / a, 0.0, az / a};
    return report(hit, t, n, at + n * rounding);
}

}  // namespace

// ---- capsules and spheres --------------------------------------------------------------------

Outcome sweep(const Capsule& mover, const Vec3& motion, const Capsule& obstacle, Contact& hit) {
    const V p(mover.a);
    const V q(mover.b);
    const V a(obstacle.a);
    const V b(obstacle.b);
    const V d(motion);
    const double R = static_cast<double>(mover.radius) + obstacle.radius;
    if (side_by_side(p, q, a, b, d)) return sweep_side_by_side(p, q, a, b, d, R, obstacle.radius, hit);
    V cm;
    V co;
    V n;
    closest_segments(p, q, a, b, cm, co);
    switch (at_start(cm, co, R, d, n)) {
        case Start::Unsure:
            return Outcome::Unsure;
        case Start::Miss:
            return Outcome::Miss;
        case Start::Hit:
            return report(hit, 0.0, n, co + n * static_cast<double>(obstacle.radius));
        case Start::Clear:
            break;
    }
    double t = kNone;
    ray_segments(p, q, a, b, d, R, t);
    if (!(t < kNone)) return Outcome::Miss;
    closest_segments(p + d * t, q + d * t, a, b, cm, co);
    return touch(hit, t, cm, co, obstacle.radius);
}

Outcome separation(const Capsule& probe, const Capsule& obstacle, float& distance, Vec3& normal) {
    const V p(probe.a);
    const V q(probe.b);
    const V a(obstacle.a);
    const V b(obstacle.b);
    if (side_by_side(p, q, a, b, V{0.0})) {
        const double wx = p.x - a.x;
        const double wz = p.z - a.z;
        const double w = std::sqrt(wx * wx + wz * wz);
        if (w <= kCoreContact) return Outcome::Unsure;
        distance = static_cast<float>(w - probe.radius - obstacle.radius);
        normal = Vec3(V{wx / w, 0.0, wz / w});
        return Outcome::Hit;
    }
    V cm;
    V co;
    const double d2 = closest_segments(V(probe.a), V(probe.b), V(obstacle.a), V(obstacle.b), cm, co);
    const double core = std::sqrt(d2);
    if (core <= kCoreContact) return Outcome::Unsure;
    distance = static_cast<float>(core - probe.radius - obstacle.radius);
    normal = Vec3((cm - co) / core);
    return Outcome::Hit;
}

// ---- boxes ---------------------------------------------------------------------------------------

Outcome sweep(const Capsule& mover, const Vec3& motion, const Box& box, Contact& hit) {
    const glm::dmat3 axes(box.axes);
    const glm::dmat3 to_local = glm::transpose(axes);
    const V centre(box.centre);
    const V p = to_local * (V(mover.a) - centre);
    const V q = to_local * (V(mover.b) - centre);
    const V d = to_local * V(motion);
    const V h(box.half);
    const double R = static_cast<double>(mover.radius) + box.rounding;

    const V reach(R + kTouching);
    const V lo = glm::min(glm::min(p, q), glm::min(p + d, q + d)) - reach;
    const V hi = glm::max(glm::max(p, q), glm::max(p + d, q + d)) + reach;
    if (boxes_apart(lo, hi, -h, h)) return Outcome::Miss;

    if (beside_upright_box(axes, p, q, h, d)) {
        const Outcome o = sweep_beside_box(p, q, d, h, R, box.rounding, hit);
        if (o != Outcome::Hit) return o;
        return report(hit, hit.fraction, axes * V(hit.normal), centre + axes * V(hit.point));
    }

    V cm;
    V cb;
    V n;
    if (!closest_segment_box(p, q, h, cm, cb)) return Outcome::Unsure;
    switch (at_start(cm, cb, R, d, n)) {
        case Start::Unsure:
            return Outcome::Unsure;
        case Start::Miss:
            return Outcome::Miss;
        case Start::Hit:
            return report(hit, 0.0, axes * n, centre + axes * (cb + n * static_cast<double>(box.rounding)));
        case Start::Clear:
            break;
    }

    double t = kNone;
    // The caps against the faces, edges and corners; the side of the capsule against the edges
    // and corners. The side meets a face only lying flat on it, and then its caps or an edge
    // touch too.
    ray_box_faces(p, d, h, R, t);
    ray_box_faces(q, d, h, R, t);
    V from[12];
    V to[12];
    box_edges(h, from, to);
    const V zero{0.0};
    const V em = q - p;
    for (int k = 0; k < 12; ++k) {
        if (boxes_apart(lo, hi, glm::min(from[k], to[k]), glm::max(from[k], to[k]))) continue;
        ray_capsule(p, d, from[k], to[k], R, t);
        ray_capsule(q, d, from[k], to[k], R, t);
        ray_parallelogram(zero, d, from[k] - p, to[k] - from[k], -em, R, t);
    }
    if (length2(em) > kDegenerate) {
        for (int k = 0; k < 8; ++k) {
            const V corner{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z};
            if (boxes_apart(lo, hi, corner, corner)) continue;
            ray_capsule(zero, d, corner - p, corner - q, R, t);
        }
    }
    if (!(t < kNone)) return Outcome::Miss;
    if (!closest_segment_box(p + d * t, q + d * t, h, cm, cb)) return Outcome::Unsure;
    const Outcome o = touch(hit, t, cm, cb, box.rounding);
    if (o != Outcome::Hit) return o;
    return report(hit, t, axes * V(hit.normal), centre + axes * V(hit.point));
}

Outcome separation(const Capsule& probe, const Box& box, float& distance, Vec3& normal) {
    const glm::dmat3 axes(box.axes);
    const glm::dmat3 to_local = glm::transpose(axes);
    const V centre(box.centre);
    const V p = to_local * (V(probe.a) - centre);
    const V q = to_local * (V(probe.b) - centre);
    const V h(box.half);
    V cm;
    V cb;
    if (beside_upright_box(axes, p, q, h, V{0.0})) {
        cb = beside_box_point(p, q, h);
        cm = V{p.x, cb.y, p.z};
    } else if (!closest_segment_box(p, q, h, cm, cb)) {
        return Outcome::Unsure;
    }
    const double core = std::sqrt(length2(cm - cb));
    if (core <= kCoreContact) return Outcome::Unsure;
    distance = static_cast<float>(core - probe.radius - box.rounding);
    normal = Vec3(axes * ((cm - cb) / core));
    return Outcome::Hit;
}

// ---- triangles ---------------------------------------------------------------------------------

Outcome sweep(const Capsule& mover, const Vec3& motion, const Triangle& triangle, Contact& hit) {
    const V v[3] = {V(triangle.v[0]), V(triangle.v[1]), V(triangle.v[2])};
    const V p(mover.a);
    const V q(mover.b);
    const V d(motion);
    const double R = static_cast<double>(mover.radius) + triangle.rounding;

    const V reach(R + kTouching);
    const V lo = glm::min(glm::min(p, q), glm::min(p + d, q + d)) - reach;
    const V hi = glm::max(glm::max(p, q), glm::max(p + d, q + d)) + reach;
    if (boxes_apart(lo, hi, glm::min(glm::min(v[0], v[1]), v[2]), glm::max(glm::max(v[0], v[1]), v[2])))
        return Outcome::Miss;

    V cm;
    V ct;
    V n;
    if (!closest_segment_triangle(p, q, v, cm, ct)) return Outcome::Unsure;
    switch (at_start(cm, ct, R, d, n)) {
        case Start::Unsure:
            return Outcome::Unsure;
        case Start::Miss:
            return Outcome::Miss;
        case Start::Hit:
            return report(hit, 0.0, n, ct + n * static_cast<double>(triangle.rounding));
        case Start::Clear:
            break;
    }

    double t = kNone;
    ray_triangle_faces(p, d, v, R, t);
    ray_triangle_faces(q, d, v, R, t);
    const V zero{0.0};
    const V em = q - p;
    for (int i = 0; i < 3; ++i) {
        const V& a = v[i];
        const V& b = v[(i + 1) % 3];
        ray_capsule(p, d, a, b, R, t);
        ray_capsule(q, d, a, b, R, t);
        ray_parallelogram(zero, d, a - p, b - a, -em, R, t);
        if (length2(em) > kDegenerate) ray_capsule(zero, d, a - p, a - q, R, t);
    }
    if (!(t < kNone)) return Outcome::Miss;
    if (!closest_segment_triangle(p + d * t, q + d * t, v, cm, ct)) return Outcome::Unsure;
    return touch(hit, t, cm, ct, triangle.rounding);
}

Outcome separation(const Capsule& probe, const Triangle& triangle, float& distance, Vec3& normal) {
    const V v[3] = {V(triangle.v[0]), V(triangle.v[1]), V(triangle.v[2])};
    V cm;
    V ct;
    if (!closest_segment_triangle(V(probe.a), V(probe.b), v, cm, ct)) return Outcome::Unsure;
    const double core = std::sqrt(length2(cm - ct));
    if (core <= kCoreContact) return Outcome::Unsure;
    distance = static_cast<float>(core - probe.radius - triangle.rounding);
    normal = Vec3((cm - ct) / core);
    return Outcome::Hit;
}

// ---- planes --------------------------------------------------------------------------------------

Outcome sweep(const Capsule& mover, const Vec3& motion, const Plane& plane, Contact& hit) {
    const V n(plane.normal);
    const V p(mover.a);
    const V q(mover.b);
    const V d(motion);
    const double hp = dot(n, p) - plane.offset;
    const double hq = dot(n, q) - plane.offset;
    const V& low = hp <= hq ? p : q;
    const double height = std::min(hp, hq);
    const double gap = height - mover.radius;
    const double closing = dot(d, n);
    if (gap <= kTouching) {
        if (!(closing < -kApproach)) return Outcome::Miss;
        return report(hit, 0.0, n, low - n * height);
    }
    if (!(closing < -kApproach)) return Outcome::Miss;
    const double t = gap / -closing;
    if (!(t < kNone)) return Outcome::Miss;
    return report(hit, t, n, low + d * t - n * (height + closing * t));
}

Outcome separation(const Capsule& probe, const Plane& plane, float& distance, Vec3& normal) {
    const V n(plane.normal);
    const double height = std::min(dot(n, V(probe.a)), dot(n, V(probe.b))) - plane.offset;
    distance = static_cast<float>(height - probe.radius);
    normal = plane.normal;
    return Outcome::Hit;
}

}  // namespace engine::sweep
