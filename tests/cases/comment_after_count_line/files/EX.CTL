3
* oops
* end
