// Percentiles: where values stand among themselves: the middle one, and the
// one that a given share of them does not exceed. A run's frame times and a
// benchmark's rounds are read the same way through it. It keeps the values
// sorted, lowest first.
#ifndef WHORLEX_PERCENTILES_H
#define WHORLEX_PERCENTILES_H

#include <vector>

class Percentiles
{
public:
	explicit Percentiles(std::vector<double> values);

	// The middle value, or the mean of the two middle ones; 0 for none.
	double Median() const;
	// Nearest rank: the smallest value that at least the given percentage of
	// the values does not exceed; the lowest for 0, 0 for no values.
	double Percentile(double percent) const;
	// 0 for no values.
	double Highest() const;
	const std::vector<double>& Sorted() const { return fValues; }

private:
	std::vector<double> fValues; // sorted, lowest first
};

#endif
