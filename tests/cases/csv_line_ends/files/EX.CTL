3
aaaaa nnnn
3aaaaa nnnn
* end
