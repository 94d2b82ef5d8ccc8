* CP850 names
2
aaaaaaaa     nnnn
* end
