1
nnnnnnnn
* end
