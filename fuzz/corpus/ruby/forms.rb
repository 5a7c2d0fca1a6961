class A < B::C
  def self.x(a, *) = a
  def y=(v)
    @v = v if v && !w
  end
end
$g = 1
worker = Fiber.new do
end
describe X do
  context "a" do
    it "b" do
    end
  end
end
