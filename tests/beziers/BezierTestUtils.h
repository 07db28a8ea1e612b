/*
 * Reference geometry in double precision, used to check the toolkit's curve results by independent
 * means. controlsOf copies a segment's four points into SPointD, and bernstein and
 * bernsteinDerivative then evaluate the position and the derivative at a parameter.
 * gaussLegendreLength integrates the derivative's length, and bruteForceNearestDistance samples
 * the curve and refines around the best sample. makeRandomSegment fills a segment from a generator
 * the caller owns.
 */
#pragma once
// Reference computations in double for the geometry tests: the Bernstein form
// of a cubic, its arc length by Gauss-Legendre quadrature and the nearest
// point by dense search. They share no code with the toolkit.

#include "Beziers/SBezierSegment.h"

#include <array>
#include <cmath>
#include <random>

namespace BezierTest
{

struct SPointD
{
    double x;
    double y;
};

inline std::array<SPointD, 4> controlsOf(const VeltoUI::SBezierSegment& rSegment)
{
    // Widens the float vectors to double so that the reference sums add no float rounding of their
    // own.
    auto fnD = [](const VeltoCore::SVector2D& sv) { return SPointD { sv.x, sv.y }; };
    return { fnD(rSegment.getStart()), fnD(rSegment.getControl1()), fnD(rSegment.getControl2()),
             fnD(rSegment.getEnd()) };
}

inline SPointD bernstein(const std::array<SPointD, 4>& rP, double dT)
{
    double dU = 1.0 - dT;
    // The cubic Bernstein weights (1−t)³, 3(1−t)²t, 3(1−t)t² and t³ sum to 1, so t = 0 gives the
    // start and t = 1 gives the end.
    double dB[4] = { dU * dU * dU, 3.0 * dU * dU * dT, 3.0 * dU * dT * dT, dT * dT * dT };
    SPointD result { 0.0, 0.0 };
    for(int i = 0; i < 4; i++)
    {
        result.x += dB[i] * rP[static_cast<size_t>(i)].x;
        result.y += dB[i] * rP[static_cast<size_t>(i)].y;
    }
    return result;
}

inline SPointD bernsteinDerivative(const std::array<SPointD, 4>& rP, double dT)
{
    double dU = 1.0 - dT;
    // The derivative is a quadratic Bernstein form over the differences P1−P0, P2−P1 and P3−P2,
    // with the factor 3 folded into the weights.
    double dB[3] = { 3.0 * dU * dU, 6.0 * dU * dT, 3.0 * dT * dT };
    SPointD result { 0.0, 0.0 };
    for(int i = 0; i < 3; i++)
    {
        result.x += dB[i] * (rP[static_cast<size_t>(i) + 1].x - rP[static_cast<size_t>(i)].x);
        result.y += dB[i] * (rP[static_cast<size_t>(i) + 1].y - rP[static_cast<size_t>(i)].y);
    }
    return result;
}

// Arc length: composite 8-point Gauss-Legendre over 64 panels.
inline double gaussLegendreLength(const std::array<SPointD, 4>& rP)
{
    // Only the four positive nodes are stored; the dSign loop mirrors each one about the panel's
    // middle to give the eight points.
    static const double dNodes[4] = { 0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                      0.9602898564975363 };
    static const double dWeights[4] = { 0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                        0.1012285362903763 };
    const int iPanels = 64;
    double dSum = 0.0;
    for(int iPanel = 0; iPanel < iPanels; iPanel++)
    {
        double dMid = (iPanel + 0.5) / iPanels;
        double dHalf = 0.5 / iPanels;
        for(int k = 0; k < 4; k++)
            for(double dSign : { -1.0, 1.0 })
            {
                SPointD d = bernsteinDerivative(rP, dMid + dSign * dHalf * dNodes[k]);
                // Each panel maps [−1, 1] onto [mid − half, mid + half], so every weight is scaled
                // by dHalf.
                dSum += dWeights[k] * dHalf * std::hypot(d.x, d.y);
            }
    }
    return dSum;
}

inline double distance(const SPointD& rA, const SPointD& rB)
{
    return std::hypot(rA.x - rB.x, rA.y - rB.y);
}

// The smallest distance from the point to the curve: dense samples, then a
// golden-section refinement around the best one.
inline double bruteForceNearestDistance(const std::array<SPointD, 4>& rP, const SPointD& rPoint)
{
    const int iSamples = 20000;
    int iBest = 0;
    double dBest = 1e300;
    for(int i = 0; i <= iSamples; i++)
    {
        double dDistance = distance(bernstein(rP, static_cast<double>(i) / iSamples), rPoint);
        if(dDistance < dBest)
        {
            dBest = dDistance;
            iBest = i;
        }
    }
    // The true minimum lies within one sample step of the best sample, so the search is bracketed
    // by its two neighbours, clamped to [0, 1].
    double dLow = std::max(0.0, (iBest - 1.0) / iSamples);
    double dHigh = std::min(1.0, (iBest + 1.0) / iSamples);
    const double dRatio = 0.6180339887498949;
    for(int k = 0; k < 60; k++)
    {
        // Each step keeps the side of the bracket with the smaller distance, shrinking the bracket
        // by the ratio; after 60 steps it is far below double precision.
        double dA = dHigh - dRatio * (dHigh - dLow);
        double dB = dLow + dRatio * (dHigh - dLow);
        if(distance(bernstein(rP, dA), rPoint) < distance(bernstein(rP, dB), rPoint))
            dHigh = dB;
        else
            dLow = dA;
    }
    // Taking the min with the best sample keeps the result from getting worse if the refinement
    // lands on a larger distance.
    return std::min(dBest, distance(bernstein(rP, 0.5 * (dLow + dHigh)), rPoint));
}

// A random smooth segment with coordinates in [-fRange, fRange].
inline void makeRandomSegment(std::mt19937& rRandom, float fRange, VeltoUI::SBezierSegment& rOut)
{
    std::uniform_real_distribution<float> coordinate(-fRange, fRange);
    rOut.setStart(coordinate(rRandom), coordinate(rRandom));
    rOut.setControl1(coordinate(rRandom), coordinate(rRandom));
    rOut.setControl2(coordinate(rRandom), coordinate(rRandom));
    rOut.setEnd(coordinate(rRandom), coordinate(rRandom));
}

} // namespace BezierTest
