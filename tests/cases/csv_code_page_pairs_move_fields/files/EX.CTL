* CP437 bar chart: region, bar, amount
3
aaaaa  aaaaaaaa  nnnn
* end
