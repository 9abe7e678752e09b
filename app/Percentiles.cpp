// Percentiles: see Percentiles.h.
#include "Percentiles.h"

#include <algorithm>
#include <cmath>

Percentiles::Percentiles(std::vector<double> values) : fValues(std::move(values))
{
	std::sort(fValues.begin(), fValues.end());
}

double Percentiles::Median() const
{
	const size_t count = fValues.size();
	if (count == 0)
		return 0;
	if (count % 2 == 1)
		return fValues[count / 2];
	return (fValues[count / 2 - 1] + fValues[count / 2]) / 2;
}

double Percentiles::Percentile(double percent) const
{
	if (fValues.empty())
		return 0;
	// The rank counts from 1: 95 percent of 10 values is 9.5, rounded up to 10, so index 9. A
	// percent of 0 gives rank 0, which the clamp lifts to 1, or the subtraction would wrap round.
	const double rank = std::ceil(percent / 100 * double(fValues.size()));
	return fValues[size_t(std::clamp(rank, 1.0, double(fValues.size()))) - 1];
}

double Percentiles::Highest() const
{
	return fValues.empty() ? 0 : fValues.back();
}
